// Objects may outlive the layer that made them: the collector finalises them later, after the layer
// is gone, and must then leave the layer alone.
#include <gtest/gtest.h>

#include "host/layer/quorel_layer.h"
#include "support/core/object.h"
#include "support/core/library_globals.h"
#include "support/core/gc.h"

TEST(LayerLifetime, CollectorOperationsSkipALayerThatNoLongerExists) {
    auto* layer = new Layer;
    layer->register_builtins();
    set_current_layer(layer);
    auto* obj = reinterpret_cast<object*>(gcmalloc__Pc__i(sizeof(object)));
    obj->NAMEREF = -1;
    obj->LAYER = layer;
    obj->type = TYPE_OBJECT;
    set_current_layer(nullptr);
    GcLayerOps ops = gc_layer_ops();  // installed when the first layer was made
    ASSERT_NE(ops.run_class_finalizer, nullptr);
    ASSERT_TRUE(layer_is_live(layer));
    delete layer;
    EXPECT_FALSE(layer_is_live(layer));
    // The object still names the destroyed layer; none of the operations may read it.
    ops.forget_object(obj->LAYER, obj);
    ops.tree_remove(obj->LAYER, obj);
    ops.run_class_finalizer(obj->LAYER, obj);
    char* reference = reinterpret_cast<char*>(obj);
    gcfree__v__PPc(&reference);
    EXPECT_EQ(reference, nullptr);
}
