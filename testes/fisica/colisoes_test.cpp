#include "fisica_teste.h"
#include "nome_do_caso.h"

namespace {

// Floor: body 3, figure 1, a 400 x 10 px static slab whose top is at y = 195 px.
// Box: body 5, figure 2, a dynamic 10 x 10 px box starting 10 px above it.
class Colisoes : public Fisica {
  protected:
    void SetUp() override {
        Fisica::SetUp();
        ASSERT_EQ(caixa(3, 1000, 2000, 4000, 100, false), 1u);
        ASSERT_EQ(caixa(5, 1000, 1850, 100, 100, true), 2u);
    }
    // Makes the box kinematic and moves it 100 px up, clear of the floor.
    void levantar(unsigned corpo = 5) {
        ASSERT_EQ(escrever(FISICA_CORPO_DINAMICO, corpo, 'N'), nullptr);
        ASSERT_EQ(escrever(FISICA_CORPO_Y, corpo, ler(FISICA_CORPO_Y, corpo) - 1000), nullptr);
    }
};

TEST_F(Colisoes, BoxLandingOnFloorStartsOnceAndEndsAfterFortyMilliseconds) {
    fisica_tratarColisoes(gravador, 3, "a");
    atualizar(17, 60);
    ASSERT_EQ(eventos.size(), 1u);
    const Evento e = eventos[0];
    EXPECT_EQ(e.iniciando, 'S');
    EXPECT_EQ(e.terminando, 'N');
    EXPECT_EQ(e.corpo1, 3u);
    EXPECT_EQ(e.figura1, 1u);
    EXPECT_EQ(e.corpo2, 5u);
    EXPECT_EQ(e.figura2, 2u);
    EXPECT_EQ(e.angulo1, 2700);
    EXPECT_EQ(e.angulo2, 900);
    // Resting on the floor: it holds, and nothing more is reported.
    EXPECT_NEAR(ler(FISICA_CORPO_Y, 5), 1900, 2);
    EXPECT_EQ(fisica_colisao_comFigura(e.colisao, 0, 2), 'S');
    EXPECT_EQ(fisica_colisao_comFigura(e.colisao, 3, 0), 'S');
    EXPECT_EQ(fisica_colisao_comFigura(e.colisao, 5, 1), 'N');
    EXPECT_EQ(fisica_colisao_entreCorpos(e.colisao, 5, 3), 'S');
    EXPECT_EQ(fisica_colisao_pegarOutroCorpo(e.colisao, 5), 3u);

    // A 17 ms update always runs a step: the last contact is at this update.
    unsigned long ultimoContato = relogio;
    levantar();
    atualizar(10, 6);
    ASSERT_EQ(eventos.size(), 2u);
    EXPECT_EQ(eventos[1].terminando, 'S');
    EXPECT_EQ(eventos[1].iniciando, 'N');
    EXPECT_EQ(eventos[1].colisao, e.colisao);
    EXPECT_EQ(eventos[1].tempo, ultimoContato + 50);
    EXPECT_EQ(fisica_colisao_pegarPrimeiroCorpo(e.colisao), 0u) << "the record is released";
}

TEST_F(Colisoes, CancelledCollisionLetsTheBoxFallThroughAndStillEnds) {
    fisica_tratarColisoes(gravador, 5, "a");
    acao = [] {
        if (fisica_iniciandoColisao() == 'S') fisica_colisao_mudarCancelada(fisica_colisaoDoEvento(), 'S');
    };
    bool sobreposto = false;
    auto terminou = [] { return !eventos.empty() && eventos.back().terminando == 'S'; };
    for (int i = 0; i < 60 && !terminou(); i++) {
        atualizar(17);
        long y = ler(FISICA_CORPO_Y, 5);
        if (y > 1900 && y < 2100) {
            sobreposto = true;
            // Vetoed points are never stored, so nothing pushes the box out.
            EXPECT_EQ(pontosGuardados(), 0) << "y " << y;
        }
    }
    EXPECT_TRUE(sobreposto);
    ASSERT_TRUE(terminou());
    EXPECT_EQ(eventos[0].iniciando, 'S');
    // Sliding through, the contact turns (more handler calls) but the collision stays one.
    for (const Evento& e : eventos)
        EXPECT_EQ(e.colisao, eventos[0].colisao);
    EXPECT_GT(ler(FISICA_CORPO_Y, 5), 2100) << "the end comes after the box has left the floor";
}

TEST_F(Colisoes, AcceptedContactsAreStoredAndPush) {
    atualizar(17, 30);
    EXPECT_GT(pontosGuardados(), 0);
    EXPECT_LT(ler(FISICA_CORPO_Y, 5), 1905);
}

TEST_F(Colisoes, HandlersRunMostRecentFirstAndSmallerBodyFirst) {
    fisica_tratarColisoes(gravador, 5, "c");
    fisica_tratarColisoes(gravador, 3, "a");
    fisica_tratarColisoes(gravador, 3, "b");
    atualizar(17, 30);
    EXPECT_EQ(nomes(), (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(Colisoes, UnsubscribingRemovesOnlyTheLatestSubscription) {
    fisica_tratarColisoes(gravador, 3, "a");
    fisica_tratarColisoes(gravador, 3, "b");
    EXPECT_EQ(fisica_pararDeTratarColisoes(gravador, 3), nullptr);
    atualizar(17, 30);
    EXPECT_EQ(nomes(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(fisica_pararDeTratarColisoes(gravador, 3), nullptr);
    EXPECT_STREQ(fisica_pararDeTratarColisoes(gravador, 3), "Evento invalido a ser cancelado");
}

TEST_F(Colisoes, TwoCollisionsEndInSuccessiveUpdatesInKeyTextOrder) {
    // A second pair whose key starts with "10-", which sorts before "3-".
    caixa(10, 8000, 2000, 4000, 100, false);
    caixa(11, 8000, 1850, 100, 100, true);
    fisica_tratarColisoes(gravador, 3, "a");
    fisica_tratarColisoes(gravador, 10, "a");
    atualizar(17, 40);
    ASSERT_EQ(eventos.size(), 2u);
    eventos.clear();
    levantar(5);
    levantar(11);
    atualizar(17, 3); // 51 ms after the last contact: the first one ends
    ASSERT_EQ(eventos.size(), 1u);
    EXPECT_EQ(eventos[0].corpo1, 10u);
    // An update of no time steps nothing but still ends the next stale collision.
    long y = ler(FISICA_CORPO_Y, 5);
    atualizar(0);
    ASSERT_EQ(eventos.size(), 2u);
    EXPECT_EQ(eventos[1].corpo1, 3u);
    EXPECT_EQ(eventos[1].terminando, 'S');
    EXPECT_EQ(ler(FISICA_CORPO_Y, 5), y);
}

// Where the kinematic circle is turned to, from 1 degree, and how many times the handlers then ran.
struct Giro {
    const char* nome;
    long para; // tenths of a degree
    size_t eventos;
};
const Giro giros[] = {{"turned by 31 degrees: heard again", 320, 2},
                      {"turned by 29 degrees: not heard", 300, 1}};

// A floating dynamic circle (body 3) touched by a kinematic circle (body 5) placed around it; the
// collision is cancelled so that nothing moves while the contact direction is turned.
class Direcao : public Fisica, public ::testing::WithParamInterface<Giro> {
  protected:
    void SetUp() override {
        Fisica::SetUp();
        fisica_criarCorpo(3, 1000, 1000);
        fisica_anexarFigura(3, fisica_criarCirculo(100), -100, -100);
        escrever(FISICA_CORPO_MASSA, 3, 5000);
        escrever(FISICA_CORPO_FORCA_Y, 3, -49); // 4900 up against a weight of 5 x 980
        escrever(FISICA_CORPO_DINAMICO, 3, 'S');
        fisica_criarCorpo(5, 0, 0);
        fisica_anexarFigura(5, fisica_criarCirculo(100), -100, -100);
        fisica_tratarColisoes(gravador, 3, "a");
        acao = [] {
            if (fisica_iniciandoColisao() == 'S')
                fisica_colisao_mudarCancelada(fisica_colisaoDoEvento(), 'S');
        };
    }
    void colocar(long angulo) {
        double a = angulo * 3.14159265358979323846 / 1800;
        escrever(FISICA_CORPO_X, 5, 1000 + std::lround(190 * std::cos(a)));
        escrever(FISICA_CORPO_Y, 5, 1000 + std::lround(190 * std::sin(a)));
    }
};

TEST_P(Direcao, TurningByMoreThanThirtyDegreesCallsTheHandlersAgain) {
    const Giro& caso = GetParam();
    colocar(10);
    atualizar(17, 2);
    ASSERT_EQ(eventos.size(), 1u);
    EXPECT_NEAR(eventos[0].angulo1, 10, 1);
    colocar(caso.para);
    atualizar(17, 2);
    ASSERT_EQ(eventos.size(), caso.eventos);
    if (caso.eventos == 2) {
        EXPECT_EQ(eventos[1].iniciando, 'N');
        EXPECT_EQ(eventos[1].terminando, 'N');
        EXPECT_NEAR(eventos[1].angulo1, caso.para, 1);
    }
    EXPECT_NEAR(ler(FISICA_CORPO_Y, 3), 1000, 1) << "the floating body stays put";
}

INSTANTIATE_TEST_SUITE_P(Fisica, Direcao, ::testing::ValuesIn(giros), nomeDoCaso<Giro>);

// Handlers that change the world's structure in the middle of the contact pass.
TEST_F(Colisoes, HandlerMayDestroyCreateAttachAndChangeMassDuringTheStep) {
    fisica_tratarColisoes(gravador, 3, "a");
    static unsigned figura = 0;
    figura = fisica_criarRetangulo(50, 50);
    acao = [] {
        if (fisica_iniciandoColisao() != 'S') return;
        EXPECT_EQ(fisica_destruirCorpo(5), nullptr);
        EXPECT_EQ(fisica_existeCorpo(5), 'N');
        EXPECT_EQ(fisica_criarCorpo(7, 1000, 1000), 7u);
        EXPECT_EQ(fisica_anexarFigura(7, figura, 0, 0), nullptr);
        EXPECT_EQ(escrever(FISICA_CORPO_DINAMICO, 7, 'S'), nullptr);
        EXPECT_EQ(escrever(FISICA_CORPO_MASSA, 3, 9000), nullptr);
        EXPECT_EQ(fisica_anexarFigura(3, figura, 0, -500), nullptr);
    };
    atualizar(17, 20);
    ASSERT_GE(eventos.size(), 1u);
    acao = nullptr;
    EXPECT_EQ(fisica_existeCorpo(5), 'N');
    ASSERT_EQ(fisica_existeCorpo(7), 'S');
    EXPECT_EQ(fisica_corpo(7)->forma->getNumChildShapes(), 1);
    EXPECT_EQ(fisica_corpo(3)->forma->getNumChildShapes(), 2);
    // 9000 written, then the 5 x 5 px (10 deep) box's bounding radius 6 x density 1000.
    EXPECT_EQ(ler(FISICA_CORPO_MASSA, 3), 9000 + 6 * 1000);
    EXPECT_GT(ler(FISICA_CORPO_Y, 7), 1000) << "the new dynamic body falls";
    atualizar(17, 20);
}

TEST_F(Colisoes, MissingCollisionsGiveTheirTextsAndNeutralAnswers) {
    EXPECT_STREQ(fisica_colisao_mudarCancelada(9, 'S'), "Colisao invalida ao mudar cancelada");
    EXPECT_EQ(fisica_colisao_pegarCancelada(9), 'N');
    EXPECT_EQ(fisica_colisao_pegarPrimeiroCorpo(9), 0u);
    EXPECT_EQ(fisica_colisao_pegarAngulo(9, 3), 0);
    EXPECT_EQ(fisica_colisao_comFigura(9, 0, 0), 'N');
    EXPECT_EQ(fisica_colisao_entreCorpos(9, 3, 5), 'N');
    EXPECT_STREQ(fisica_tratarColisoes(gravador, 4, "a"), "Corpo invalido ao tratar colisoes");
    EXPECT_STREQ(fisica_pararDeTratarColisoes(gravador, 4), "Corpo invalido ao cancelar evento");
    EXPECT_STREQ(fisica_pararDeTratarColisoes(gravador, 3), "Evento invalido a ser cancelado");
}

} // namespace
