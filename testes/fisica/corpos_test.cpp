/*
 * Drives the physics module's body records through the engine's property calls, mostly via the
 * Fisica fixture's ler and escrever helpers, on a fresh engine per test. The tests cover creation
 * and duplicate refusal, and how position, velocity, impulse and mass writes differ between
 * kinematic and dynamic bodies. They also cover damping clamps, signed rotation, scaled child
 * offsets, a force bound to an engine expression, configurations timed by the module clock, and
 * the texts a missing body gives. Positions and sizes are in tenths of a pixel, and scale and
 * damping use 1000 for one.
 */
#include "fisica_teste.h"

namespace {

using Corpos = Fisica;

// Creation returns the handle it was given. A second creation on handle 5 returns 0 and keeps the
// first body's position, and handle 0 is refused outright.
TEST_F(Corpos, CreationFillsSlotsAndRefusesDuplicates) {
    EXPECT_EQ(fisica_criarCorpo(5, 100, 200), 5u);
    EXPECT_EQ(fisica_existeCorpo(4), 'N');
    EXPECT_EQ(fisica_existeCorpo(5), 'S');
    EXPECT_EQ(fisica_existeCorpo(0), 'N');
    EXPECT_EQ(fisica_existeCorpo(99), 'N');
    EXPECT_EQ(ler(FISICA_CORPO_X, 5), 100);
    EXPECT_EQ(ler(FISICA_CORPO_Y, 5), 200);
    EXPECT_EQ(fisica_criarCorpo(5, 0, 0), 0u);
    EXPECT_EQ(ler(FISICA_CORPO_X, 5), 100);
    EXPECT_EQ(fisica_criarCorpo(0, 0, 0), 0u);
    EXPECT_EQ(ler(FISICA_CORPO_ESCALA_X, 5), 1000);
    EXPECT_EQ(ler(FISICA_CORPO_DIFICULDADE_MOV, 5), 1000);
    EXPECT_EQ(ler(FISICA_CORPO_DINAMICO, 5), 'N');
}

// A kinematic body takes the written X at once. A dynamic one keeps its position and instead gets
// a velocity of target minus current: 2000 - 1000 = 1000.
TEST_F(Corpos, PositionWritesMoveKinematicBodiesAndSteerDynamicOnes) {
    caixa(3, 0, 0, 100, 100, false);
    EXPECT_EQ(escrever(FISICA_CORPO_X, 3, 1234), nullptr);
    EXPECT_EQ(ler(FISICA_CORPO_X, 3), 1234);

    caixa(5, 1000, 0, 100, 100, true);
    EXPECT_EQ(escrever(FISICA_CORPO_X, 5, 2000), nullptr);
    EXPECT_EQ(ler(FISICA_CORPO_X, 5), 1000) << "a dynamic body does not jump";
    EXPECT_EQ(ler(FISICA_CORPO_VELOCIDADE_X, 5), 1000);
}

// A body that is still kinematic refuses velocity and impulse writes, with one text per kind, on
// all three axes.
TEST_F(Corpos, KinematicBodiesRefuseVelocityAndImpulses) {
    fisica_criarCorpo(3, 0, 0);
    for (unsigned p : {FISICA_CORPO_VELOCIDADE_X, FISICA_CORPO_VELOCIDADE_Y, FISICA_CORPO_VELOCIDADE_ROT})
        EXPECT_STREQ(escrever(p, 3, 10), "Proibido mudar velocidade de corpo nao-dinamico") << p;
    for (unsigned p : {FISICA_CORPO_IMPULSO_X, FISICA_CORPO_IMPULSO_Y, FISICA_CORPO_IMPULSO_ROT})
        EXPECT_STREQ(escrever(p, 3, 10), "Proibido aplicar impulso a corpo nao-dinamico") << p;
}

TEST_F(Corpos, MassStoredWhileKinematicAppliesOnBecomingDynamic) {
    fisica_criarCorpo(3, 0, 0);
    fisica_anexarFigura(3, fisica_criarRetangulo(100, 100), 0, 0);
    ASSERT_EQ(escrever(FISICA_CORPO_MASSA, 3, 7071), nullptr); // the figure set 7071; write a round value
    ASSERT_EQ(escrever(FISICA_CORPO_MASSA, 3, 500), nullptr);
    EXPECT_EQ(fisica_corpo(3)->rigido->getInvMass(), 0) << "nothing changes in the world while kinematic";
    ASSERT_EQ(escrever(FISICA_CORPO_DINAMICO, 3, 'S'), nullptr);
    EXPECT_EQ(ler(FISICA_CORPO_MASSA, 3), 500);
    // An impulse of 1 (10 world units) on 0.5 gives 20 px/s.
    ASSERT_EQ(escrever(FISICA_CORPO_IMPULSO_Y, 3, 1), nullptr);
    // The impulse reads back as 0 afterwards, because it only changes the velocity and is not kept
    // as a value.
    EXPECT_EQ(ler(FISICA_CORPO_VELOCIDADE_Y, 3), 200);
    EXPECT_EQ(ler(FISICA_CORPO_IMPULSO_Y, 3), 0);
}

// With no figure attached, becoming dynamic leaves the body at rest through ten 17 ms updates.
TEST_F(Corpos, DynamicBodyWithoutMassStaysPut) {
    fisica_criarCorpo(3, 0, 0);
    ASSERT_EQ(escrever(FISICA_CORPO_DINAMICO, 3, 'S'), nullptr);
    atualizar(17, 10);
    EXPECT_EQ(ler(FISICA_CORPO_Y, 3), 0);
}

TEST_F(Corpos, DampingClampsAndMayRotateStopsSpin) {
    caixa(3, 0, 0, 100, 100, true);
    // Rotational damping above 2000 is clamped to 2000, and a negative movement damping is clamped
    // to 0.
    EXPECT_EQ(escrever(FISICA_CORPO_DIFICULDADE_ROT, 3, 4000), nullptr);
    EXPECT_EQ(ler(FISICA_CORPO_DIFICULDADE_ROT, 3), 2000);
    EXPECT_EQ(escrever(FISICA_CORPO_DIFICULDADE_MOV, 3, -5), nullptr);
    EXPECT_EQ(ler(FISICA_CORPO_DIFICULDADE_MOV, 3), 0);
    EXPECT_EQ(ler(FISICA_CORPO_PODE_RODAR, 3), 'S');
    EXPECT_EQ(escrever(FISICA_CORPO_PODE_RODAR, 3, 'N'), nullptr);
    EXPECT_EQ(ler(FISICA_CORPO_PODE_RODAR, 3), 'N');
    // With rotation turned off, a rotational impulse and a torque are still accepted without
    // error, yet three updates leave the spin at 0.
    EXPECT_EQ(escrever(FISICA_CORPO_IMPULSO_ROT, 3, 1000), nullptr);
    escrever(FISICA_CORPO_TORCAO, 3, 100000);
    atualizar(17, 3);
    EXPECT_EQ(ler(FISICA_CORPO_VELOCIDADE_ROT, 3), 0);
}

TEST_F(Corpos, RotationReadsSignedAngleAndDynamicWriteTurnsByDifference) {
    fisica_criarCorpo(3, 0, 0);
    for (long angulo : {450L, -450L, 0L, 900L}) {
        ASSERT_EQ(escrever(FISICA_CORPO_ROTACAO, 3, angulo), nullptr);
        EXPECT_NEAR(ler(FISICA_CORPO_ROTACAO, 3), angulo, 1) << angulo;
    }
    // A dynamic body at -45 degrees measures its angle as +45 (no axis), so a write of -450 asks for
    // -90 degrees per second.
    caixa(5, 0, 0, 100, 100, false);
    escrever(FISICA_CORPO_ROTACAO, 5, -450);
    escrever(FISICA_CORPO_DINAMICO, 5, 'S');
    ASSERT_EQ(escrever(FISICA_CORPO_ROTACAO, 5, -450), nullptr);
    // -1571 is -pi/2 in thousandths, which is the -90 degrees per second described above, checked
    // within 2.
    EXPECT_NEAR(ler(FISICA_CORPO_VELOCIDADE_ROT, 5), -1571, 2);
}

TEST_F(Corpos, ScalePlacesChildrenAtScaledOffsets) {
    fisica_criarCorpo(3, 0, 0);
    fisica_anexarFigura(3, fisica_criarRetangulo(100, 100), 50, -50); // centre at (10, 0) px
    ASSERT_EQ(escrever(FISICA_CORPO_ESCALA_X, 3, 2000), nullptr);
    EXPECT_EQ(ler(FISICA_CORPO_ESCALA_X, 3), 2000);
    // The compound's child origin is in pixels, so the (10, 0) px centre, doubled by scale 2000,
    // becomes (20, 0).
    btVector3 origem = fisica_corpo(3)->forma->getChildTransform(0).getOrigin();
    EXPECT_NEAR(origem.x(), 20, 1e-4);
    EXPECT_NEAR(origem.y(), 0, 1e-4);
}

TEST_F(Corpos, HeldForceIsReadThroughTheEngineSoBoundExpressionsApply) {
    fisica_criarCorpo(3, 0, 0);
    fisica_anexarFigura(3, fisica_criarCirculo(10), 0, 0);
    escrever(FISICA_CORPO_MASSA, 3, 1000);
    escrever(FISICA_CORPO_DINAMICO, 3, 'S');
    escrever(FISICA_CORPO_DIFICULDADE_MOV, 3, 0);
    // Force Y is bound to twice its own written value: -5 becomes -10, i.e. 1000 up against 980 down.
    unsigned dobro = engine_criarOperacao(
        engine_criarReferencia(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_FORCA_Y, 3),
        ENGINE_OPERACAO_MULTIPLICACAO, engine_criarOperacao(2, ENGINE_OPERACAO_CONSTANTE, 0));
    // The property's resource becomes dobro, an expression that reads body 3's own FORCA_Y. The
    // doubling only acts if the module reads the force through the engine on each step.
    ASSERT_EQ(engine_propriedade_mudarRecurso(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_FORCA_Y,
                                              3, dobro),
              nullptr);
    ASSERT_EQ(escrever(FISICA_CORPO_FORCA_Y, 3, -5), nullptr);
    atualizar(17, 6);
    EXPECT_LT(ler(FISICA_CORPO_VELOCIDADE_Y, 3), 0) << "rises";
    // Writing 0 doubles to 0 and leaves only gravity, so one more update makes the velocity grow
    // again.
    escrever(FISICA_CORPO_FORCA_Y, 3, 0);
    long v = ler(FISICA_CORPO_VELOCIDADE_Y, 3);
    atualizar(17);
    EXPECT_GT(ler(FISICA_CORPO_VELOCIDADE_Y, 3), v) << "falls again once the force is gone";
}

TEST_F(Corpos, ConfigurationsDriveBodiesOnTheModuleClock) {
    fisica_criarCorpo(3, 0, 0);
    unsigned config = fisica_configurarCorpo();
    ASSERT_EQ(fisica_config_passarTempo(config, 100), nullptr);
    ASSERT_EQ(engine_config_mudarPropriedadeContinua(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, config,
                                                     FISICA_CORPO_X, 500),
              nullptr);
    EXPECT_EQ(fisica_config_criarPonto(config, 0, -3), 2u);
    // The change counts from the moment of application, after these 34 ms. Fifty ms later X is
    // near halfway (250 of 500), and at 100 ms it is exactly 500.
    atualizar(17, 2);
    unsigned aplicada = fisica_aplicarConfiguracao(config, 3);
    ASSERT_NE(aplicada, 0u);
    // Body 4 has no record, so applying the configuration to it returns 0.
    EXPECT_EQ(fisica_aplicarConfiguracao(config, 4), 0u);
    atualizar(50);
    EXPECT_NEAR(ler(FISICA_CORPO_X, 3), 250, 10);
    atualizar(50);
    EXPECT_EQ(ler(FISICA_CORPO_X, 3), 500);
    EXPECT_EQ(fisica_cancelarConfiguracao(aplicada), nullptr);
    // An application made straight through the engine is not in the body's list. The first cancel
    // reports this but still ends the application, since the second cancel finds it invalid.
    unsigned direta =
        engine_config_aplicar(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, config, 3, FISICA.tempoAtual);
    EXPECT_STREQ(fisica_cancelarConfiguracao(direta), "Configuracao cancelada nao encontrada no corpo");
    EXPECT_STREQ(fisica_cancelarConfiguracao(direta),
                 "Erro ao cancelar configuracao: Configuracao aplicada invalida");
}

TEST_F(Corpos, MissingBodiesGiveTheirTextsAndChangeNothing) {
    fisica_criarCorpo(3, 0, 0);
    // Every body property from X through PODE_RODAR is tried on the missing body 4. Each write
    // gives "Corpo invalido", and each read gives 0, or 'N' for the flag.
    for (unsigned p = FISICA_CORPO_X; p <= FISICA_CORPO_PODE_RODAR; p++) {
        EXPECT_STREQ(escrever(p, 4, 1), "Corpo invalido") << p;
        EXPECT_EQ(ler(p, 4), p == FISICA_CORPO_PODE_RODAR ? 'N' : 0) << p;
    }
    EXPECT_STREQ(fisica_destruirCorpo(4), "Corpo invalido");
    EXPECT_EQ(fisica_destruirCorpo(3), nullptr);
    EXPECT_STREQ(fisica_destruirCorpo(3), "Corpo invalido");
    // Attaching to a destroyed body fails with a different text from the one the property calls
    // give.
    EXPECT_STREQ(fisica_anexarFigura(3, fisica_criarRetangulo(10, 10), 0, 0), "Corpo nao encontrado");
}

} // namespace
