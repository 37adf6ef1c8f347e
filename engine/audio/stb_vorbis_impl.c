// The Ogg Vorbis decoder's implementation, compiled once for the audio layer.
#include <stb/stb_vorbis.h>
