// Containers whose storage comes from the collector and which the collector scans.
//
// GcVector and GcMap keep collected pointers reachable: their element storage is allocated through
// the collector's gc_allocator (scanned, collectable). The container object itself must sit where
// the collector looks: in static data, on a stack, or inside a collected block.
#pragma once

#include <gc/gc_allocator.h>

#include <functional>
#include <map>
#include <vector>

template <class T>
using GcVector = std::vector<T, gc_allocator<T>>;

template <class K, class V, class Less = std::less<K>>
using GcMap = std::map<K, V, Less, gc_allocator<std::pair<const K, V>>>;
