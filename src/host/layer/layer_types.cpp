// The registry of a layer, for the code below the layer (the registry itself, its hooks) that knows
// Layer only by name. Layer derives from Types, so the conversion is an ordinary upcast.
#include "host/layer/quorel_layer.h"

Types* types_of(Layer* layer) { return static_cast<Types*>(layer); }

const Types* types_of(const Layer* layer) { return static_cast<const Types*>(layer); }
