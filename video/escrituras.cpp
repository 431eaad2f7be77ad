// Text impressions: a line or block of characters in a font, at a size, optionally bold, italic or
// underlined.
#include "video/video.h"

// Texts are not drawn yet: no text can be made.
unsigned video_criarEscritura(unsigned, const char*, unsigned) {
    return 0;
}
