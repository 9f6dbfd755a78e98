#error "libswscale/swscale.h is the engine's own: game code reaches it through the engine's interfaces"
