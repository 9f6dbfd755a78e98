// pe-icon SVG PNG SIZE: renders the game's SVG icon as a SIZE x SIZE PNG for the icon theme.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: pe-icon ICON.svg OUT.png SIZE\n");
    return 2;
  }
  int size = std::atoi(argv[3]);
  if (size < 8 || size > 4096) {
    std::fprintf(stderr, "pe-icon: %s is not a size from 8 to 4096\n", argv[3]);
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  SDL_Surface* picture = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
  if (in) SDL_RWclose(in);
  if (!picture) {
    std::fprintf(stderr, "pe-icon: cannot read %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  int ok = IMG_SavePNG(picture, argv[2]);
  SDL_FreeSurface(picture);
  if (ok != 0) {
    std::fprintf(stderr, "pe-icon: cannot write %s: %s\n", argv[2], SDL_GetError());
    return 1;
  }
  return 0;
}
