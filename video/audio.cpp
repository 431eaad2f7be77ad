// Sound placement: where a sound is heard and how loud, seen from the camera views of the current frame.
// The audio module asks once per frame for every sound it plays and puts the answer straight into the
// sound source, whose listener stands at the origin facing into the screen: x grows to the right and
// y upwards, while world Y grows downwards.
#include "motor/video.h"
#include "video/video_interno.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Offsets are held within this many tenths before they are scaled into the screen box, so that the
// box's products stay inside a long; the box keeps only the direction of anything that far.
static const long VIDEO_SOM_LIMITE = 1000000000000L;
// The logical screen's size is held within this, as in the camera layout.
static const long VIDEO_SOM_LOGICA_MAXIMA = 100000L;

// v² / 100 with the integer division, in floating point once v² would not fit a long.
static double VIDEO_quadradoCentesimos(long v) {
    if (std::labs(v) <= 3000000000L) return static_cast<double>(v * v / 100);
    return static_cast<double>(v) * static_cast<double>(v) / 100.0;
}

// A sound at world position (x, y) seen from one view: the offset from the view's centre (tenths, to the
// right and up) and the distance in thousandths of the view's diagonal.
struct _video_escuta {
    long dx, dy, distancia;
};

static _video_escuta VIDEO_escutar(double centroX, double centroY, double largura, double altura, long x,
                                   long y) {
    _video_escuta e;
    e.dx = static_cast<long>(static_cast<double>(x) - centroX * 10.0);
    e.dy = static_cast<long>(centroY * 10.0 - static_cast<double>(y));
    // In whole pixels; a view under one pixel still has a diagonal to divide by.
    double w = std::trunc(std::fabs(largura)), h = std::trunc(std::fabs(altura));
    double diagonal = std::max(1.0, std::sqrt(w * w + h * h));
    double dx = static_cast<double>(e.dx), dy = static_cast<double>(e.dy);
    e.distancia = static_cast<long>(std::sqrt(dx * dx + dy * dy) * 100.0 / diagonal);
    return e;
}

// Offset and volume of a world sound. Each view within range adds its offset, weighted by how far
// inside the range the sound is, so one view alone gives its own offset and several give a place
// between theirs that leans to the nearest; the volume is the loudest view's. Without views the
// default view stands in: it is what the window shows then.
static void VIDEO_ouvirNoMundo(long x, long y, int alcance, long* ox, long* oy, long* volume) {
    unsigned visoes = VIDEO_pegarQuantidadeVisoes();
    double somaX = 0, somaY = 0, somaPesos = 0;
    unsigned ouvidas = 0;
    *ox = *oy = *volume = 0;
    for (unsigned v = visoes > 0 ? visoes : 1; v >= 1; v--) {
        _video_escuta e;
        if (visoes > 0) {
            _video_visao* visao = VIDEO_pegarVisao(v);
            if (!visao) continue;
            const sf::Vector2f& centro = visao->visao->getCenter();
            const sf::Vector2f& tamanho = visao->visao->getSize();
            e = VIDEO_escutar(centro.x, centro.y, tamanho.x, tamanho.y, x, y);
        } else {
            double w = static_cast<double>(std::clamp(VIDEO.larguraInterna, 1L, VIDEO_SOM_LOGICA_MAXIMA));
            double h = static_cast<double>(std::clamp(VIDEO.alturaInterna, 1L, VIDEO_SOM_LOGICA_MAXIMA));
            e = VIDEO_escutar(w / 2, h / 2, w, h, x, y);
        }
        if (e.distancia >= alcance) continue;
        long peso = static_cast<long>(alcance) - e.distancia;
        *volume = std::max(*volume, peso * 1000 / alcance);
        if (ouvidas++ == 0) *ox = e.dx, *oy = e.dy;
        somaX += static_cast<double>(peso) * static_cast<double>(e.dx);
        somaY += static_cast<double>(peso) * static_cast<double>(e.dy);
        somaPesos += static_cast<double>(peso);
    }
    if (ouvidas > 1) {
        *ox = static_cast<long>(somaX / somaPesos);
        *oy = static_cast<long>(somaY / somaPesos);
    }
}

_video_som* video_calcularAudio(long x, long y, int z, int alcance, char noMundo) {
    _video_som* som = static_cast<_video_som*>(malloc(sizeof(_video_som)));
    if (!som) return nullptr;
    long w = std::clamp(VIDEO.larguraInterna, 1L, VIDEO_SOM_LOGICA_MAXIMA);
    long h = std::clamp(VIDEO.alturaInterna, 1L, VIDEO_SOM_LOGICA_MAXIMA);

    long ox = 0, oy = 0, volume = 1000;
    if (noMundo != 'S') {
        ox = x;
        oy = y;
        // A range of 0 or less means everywhere at full volume (and must not be divided by).
        if (alcance > 0) {
            double distancia = std::sqrt(VIDEO_quadradoCentesimos(y) + VIDEO_quadradoCentesimos(x));
            volume = static_cast<long>((alcance - distancia) * 1000.0 / alcance);
        }
    } else {
        long volumeMundo;
        VIDEO_ouvirNoMundo(x, y, alcance, &ox, &oy, &volumeMundo);
        if (alcance > 0) volume = volumeMundo;
    }

    // Into the screen box: an offset beyond it is brought back to its edge along the same direction,
    // and the depth shrinks with it.
    ox = std::clamp(ox, -VIDEO_SOM_LIMITE, VIDEO_SOM_LIMITE);
    oy = std::clamp(oy, -VIDEO_SOM_LIMITE, VIDEO_SOM_LIMITE);
    long profundidade = static_cast<long>(z) * w / 1000;
    if (std::labs(oy * 1000 / h) < std::labs(ox * 1000 / w)) {
        if (ox > w) {
            som->x = w, som->y = w * oy / ox, som->z = profundidade * w / ox;
        } else if (ox < -w) {
            som->x = -w, som->y = oy * -w / ox, som->z = profundidade * -w / ox;
        } else {
            som->x = ox, som->y = oy, som->z = profundidade;
        }
    } else {
        if (oy > h) {
            som->y = h, som->x = h * ox / oy, som->z = profundidade * h / oy;
        } else if (oy < -h) {
            som->y = -h, som->x = ox * -h / oy, som->z = profundidade * -h / oy;
        } else {
            som->x = ox, som->y = oy, som->z = profundidade;
        }
    }
    som->volume = volume;
    return som;
}
