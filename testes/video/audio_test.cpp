// Sound placement: the direction and volume the audio module gives a sound, from the views of the frame.
#include "video_teste.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

struct Som {
    long x, y, z, volume;
};

class PosicaoSom : public VideoTeste {
  protected:
    static Som calcular(long x, long y, int z, int alcance, char noMundo) {
        _video_som* som = video_calcularAudio(x, y, z, alcance, noMundo);
        EXPECT_NE(som, nullptr);
        if (!som) return {};
        Som copia = {som->x, som->y, som->z, som->volume};
        free(som);
        return copia;
    }
    // A camera following the body, put at (x, y), with margins of 100 pixels; the views are laid out.
    static unsigned cameraEm(unsigned corpo, long x, long y) {
        CorposTeste::colocar(corpo, x, y);
        unsigned camera = video_criarCamera(), referencia = video_criarReferencia(corpo);
        for (auto mudar : {video_referencia_mudarMargemEsq, video_referencia_mudarMargemDir,
                           video_referencia_mudarMargemCim, video_referencia_mudarMargemBai})
            mudar(referencia, 100);
        video_camera_adicionarReferencia(camera, referencia);
        VIDEO_configurarCameras();
        return camera;
    }
};

// Relative sounds: (x, y) tenths from the listener, the range in pixels.
TEST_F(PosicaoSom, RelativeSoundsFadeWithDistanceAndStayInTheScreenBox) {
    struct {
        long x, y;
        int z, alcance;
        Som esperado;
    } casos[] = {
        {0, 0, 1000, 100, {0, 0, 640, 1000}},
        {300, 0, 1000, 100, {300, 0, 640, 700}},
        // Beyond the range the volume goes negative; the direction is clamped to the box's edge.
        {3000, 0, 1000, 100, {640, 0, 640 * 640 / 3000, -2000}},
        // Clamped along the same direction, the depth shrinking with it: halved here.
        {1280, 90, 1000, 0, {640, 45, 320, 1000}},
        {-1280, 90, 1000, 0, {-640, 45, 320, 1000}},
        {90, -720, 1000, 0, {45, -360, 320, 1000}},
        // A range of 0 or less: full volume wherever the sound is.
        {30000, 0, 0, 0, {640, 0, 0, 1000}},
        {30000, 0, 500, -7, {640, 0, 320 * 640 / 30000, 1000}},
    };
    for (auto& c : casos) {
        Som s = calcular(c.x, c.y, c.z, c.alcance, 'N');
        std::string caso =
            std::to_string(c.x) + "," + std::to_string(c.y) + " range " + std::to_string(c.alcance);
        EXPECT_EQ(s.x, c.esperado.x) << caso;
        EXPECT_EQ(s.y, c.esperado.y) << caso;
        EXPECT_EQ(s.z, c.esperado.z) << caso;
        EXPECT_EQ(s.volume, c.esperado.volume) << caso;
    }
}

// World sounds: positions in tenths, the range in thousandths of the view's diagonal. The listener's x
// grows to the right and its y upwards, while the world's Y grows downwards.
TEST_F(PosicaoSom, WorldSoundsAreHeardFromTheViewThatShowsThem) {
    cameraEm(2, 20000, 10000); // one view centred on (2000, 1000) pixels, 640 x 360: diagonal 734
    struct {
        const char* nome;
        long x, y;
        int alcance;
        Som esperado;
    } casos[] = {
        {"at the centre", 20000, 10000, 1, {0, 0, 640, 1000}},
        {"at the centre, wide range", 20000, 10000, 5000, {0, 0, 640, 1000}},
        // 320 pixels right: 435 thousandths of the diagonal.
        {"right edge", 23200, 10000, 1000, {640, 0, 640 * 640 / 3200, 565}},
        {"left edge", 16800, 10000, 1000, {-640, 0, 640 * 640 / 3200, 565}},
        {"below", 20000, 10300, 1000, {0, -300, 640, 1000 - 40}},
        {"out of range", 60000, 10000, 1000, {0, 0, 640, 0}},
        {"range 0", 60000, 10000, 0, {0, 0, 640, 1000}},
    };
    for (auto& c : casos) {
        Som s = calcular(c.x, c.y, 1000, c.alcance, 'S');
        EXPECT_EQ(s.x, c.esperado.x) << c.nome;
        EXPECT_EQ(s.y, c.esperado.y) << c.nome;
        EXPECT_EQ(s.z, c.esperado.z) << c.nome;
        EXPECT_EQ(s.volume, c.esperado.volume) << c.nome;
    }
    // Zoomed in, the view shows less of the world, so the same place is further off.
    video_camera_mudarZoom(1, 2500);
    VIDEO_configurarCameras();
    EXPECT_EQ(calcular(23200, 10000, 1000, 1000, 'S').volume, 0);
}

// With no camera the window shows the world's corner through the default view, and sounds are heard
// from there.
TEST_F(PosicaoSom, WithoutCamerasTheDefaultViewListens) {
    Som centro = calcular(3200, 1800, 1000, 1000, 'S');
    EXPECT_EQ(centro.x, 0);
    EXPECT_EQ(centro.y, 0);
    EXPECT_EQ(centro.volume, 1000);
    Som direita = calcular(6400, 1800, 1000, 1000, 'S');
    EXPECT_EQ(direita.x, 640);
    EXPECT_EQ(direita.volume, 1000 - 435);
}

// Two views 4800 pixels apart, each 320 x 360: a sound heard from one view only takes that view's
// direction; heard from both, it lies between them, at the louder one's volume.
TEST_F(PosicaoSom, SeveralViewsPlaceTheSoundBetweenThoseInRange) {
    cameraEm(2, 2000, 18000);
    cameraEm(3, 50000, 18000);
    ASSERT_EQ(VIDEO_pegarQuantidadeVisoes(), 2u);
    const double diagonal = std::sqrt(320.0 * 320.0 + 360.0 * 360.0);
    auto distancia = [&](long dx) { return static_cast<long>(std::labs(dx) * 100 / diagonal); };

    Som perto = calcular(4000, 18000, 1000, 1000, 'S'); // 200 pixels right of the first view's centre
    EXPECT_EQ(perto.x, 640);
    EXPECT_EQ(perto.y, 0);
    EXPECT_EQ(perto.volume, 1000 - distancia(2000));
    Som outra = calcular(46000, 18000, 1000, 1000, 'S'); // 400 pixels left of the second view's centre
    EXPECT_EQ(outra.x, -640);
    EXPECT_EQ(outra.volume, 1000 - distancia(4000));

    // Midway, both views in range by the same amount: straight ahead, not at either edge.
    Som meio = calcular(26000, 18000, 1000, 6000, 'S');
    EXPECT_EQ(meio.x, 0);
    EXPECT_EQ(meio.volume, (6000 - distancia(24000)) * 1000 / 6000);
    // A little nearer the first view: still between the two, leaning towards it, as loud as the first
    // view hears it.
    Som inclinado = calcular(25900, 18000, 1000, 6000, 'S');
    EXPECT_GT(inclinado.x, 0);
    EXPECT_LT(inclinado.x, 640);
    EXPECT_EQ(inclinado.volume, (6000 - distancia(23900)) * 1000 / 6000);
}

} // namespace
