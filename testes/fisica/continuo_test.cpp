#include "fisica_teste.h"
#include "nome_do_caso.h"

namespace {

// A 4 px box thrown at 1200 px/s (20 px a step) at a 6 px slab (body 3, top at y = 197 px, bottom at
// 203 px) lies clear of it after one step and past it after the next: only a sweep along the step sees
// the slab.
struct Caso {
    const char* nome;
    long y, vy;     // start and velocity, tenths
    int lado;       // box side before the rescale, tenths
    long escala;    // then applied, thousandths
    bool cancelada; // the slab's collision is cancelled at its start
    long de, ate;   // where the box's centre ends, tenths
    int fins;       // collisions with the slab that ended
};
const Caso casos[] = {
    {"falling onto it: rests there", 1700, 12000, 40, 1000, false, 1940, 1960, 0},
    {"thrown up under it: falls back", 2300, -12000, 40, 1000, false, 2040, 100000, 1},
    {"a 100 px box shrunk to 4 px after its figure was attached", 1700, 12000, 1000, 40, false, 1940, 1960,
     0},
    {"cancelled: passes, and the slab still hears of it", 1700, 12000, 40, 1000, true, 2100, 100000, 1},
};

// The slab, and the box (body 5) as the case throws it.
class Continuo : public Fisica, public ::testing::WithParamInterface<Caso> {
  protected:
    void SetUp() override {
        Fisica::SetUp();
        const Caso& c = GetParam();
        caixa(3, 1000, 2000, 1000, 60, false);
        unsigned figura = caixa(5, 1000, c.y, c.lado, c.lado, true);
        escreverFigura(FISICA_FIGURA_AMORTECIMENTO, figura, 1000); // no bounce
        escrever(FISICA_CORPO_PODE_RODAR, 5, 'N');                 // nor tumbling
        escrever(FISICA_CORPO_ESCALA_X, 5, c.escala);
        escrever(FISICA_CORPO_ESCALA_Y, 5, c.escala);
        escrever(FISICA_CORPO_VELOCIDADE_Y, 5, c.vy);
        fisica_tratarColisoes(gravador, 3, "a");
        if (c.cancelada)
            acao = [] {
                if (fisica_iniciandoColisao() == 'S')
                    fisica_colisao_mudarCancelada(fisica_colisaoDoEvento(), 'S');
            };
    }
};

TEST_P(Continuo, AFastSmallBodyMeetsAThinSlabItWouldCrossInOneStep) {
    const Caso& c = GetParam();
    atualizar(17, 30);
    EXPECT_GE(ler(FISICA_CORPO_Y, 5), c.de);
    EXPECT_LE(ler(FISICA_CORPO_Y, 5), c.ate);
    int inicios = 0, fins = 0;
    for (const Evento& e : eventos) {
        inicios += e.iniciando == 'S';
        fins += e.terminando == 'S';
    }
    EXPECT_EQ(inicios, 1);
    EXPECT_EQ(fins, c.fins);
}

INSTANTIATE_TEST_SUITE_P(Fisica, Continuo, ::testing::ValuesIn(casos), nomeDoCaso<Caso>);

} // namespace
