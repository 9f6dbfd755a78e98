#error "box2d/box2d.h is the engine's own: game code reaches it through the engine's interfaces"
