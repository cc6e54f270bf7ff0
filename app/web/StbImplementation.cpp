// The stb image reader and writer that the distribution's libstb holds compiled in the native trees;
// the web build compiles them from the same installed headers.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
