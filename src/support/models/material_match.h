// Whether two material records draw the same way.
#pragma once

struct material;

// True when every drawing field is equal: the colours, shininess, transparency and alpha reference;
// in each of the four texture slots the level-of-detail bias, priority, translation, rotation,
// scale, device texture, texture type, mipmap and border flags and the three wrap switches; the
// render mode, smoothing group and the eleven switches. Reals compare exactly. The object headers,
// the effect and each slot's extent and deferred-loading flag are not compared.
bool material_same_look(const material& a, const material& b);
