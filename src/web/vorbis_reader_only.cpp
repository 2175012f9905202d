// The browser build reads Ogg Vorbis and never writes it, but libsndfile's writer asks for
// libvorbisenc, whose tables alone are half a megabyte of the page's download. This stands in
// for libvorbisenc's one entry point libsndfile uses, and refuses as an encoder built without
// a mode would: a write of Ogg fails with libsndfile's own error, reading is untouched.
#include <vorbis/codec.h>

extern "C" int vorbis_encode_init_vbr(vorbis_info*, long, long, float) { return OV_EIMPL; }
