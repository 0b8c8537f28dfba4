// The stb functions the game uses (PNG files), compiled for the page: the desktop links Debian's
// libstb, which has them built.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
