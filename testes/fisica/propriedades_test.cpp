// The property numbers are what levels, tools and the other modules hold on to: the literal numbers
// below are that contract. Each published constant must equal its number, and the number must reach,
// through the registry, the attribute it names, set here straight on the Bullet object or the record.
#include "fisica_teste.h"

namespace {

using PropriedadesPublicadas = Fisica;

TEST_F(PropriedadesPublicadas, EachNumberReachesTheAttributeItNames) {
    EXPECT_EQ(ENGINE_MODULO_FISICA, 2);
    EXPECT_EQ(FISICA_MODELO_CORPO, 1);
    EXPECT_EQ(FISICA_MODELO_FIGURA, 2);

    // A kinematic body with a value of its own in every readable attribute.
    ASSERT_EQ(fisica_criarCorpo(3, 1230, 4560), 3u);
    _fisica_corpo* c = fisica_corpo(3);
    btTransform t;
    c->movimento->getWorldTransform(t);
    t.setRotation(btQuaternion(btVector3(0, 0, 1), SIMD_PI / 6)); // 300 tenths of a degree
    c->movimento->setWorldTransform(t);
    c->forma->setLocalScaling(btVector3(4, 5, 1));
    c->rigido->setLinearVelocity(btVector3(6.5f, 7.5f, 0));
    c->rigido->setAngularVelocity(btVector3(0, 0, 0.125f));
    c->rigido->setDamping(0.25f, 0.375f);
    c->forcaX = 91;
    c->forcaY = 101;
    c->torcao = 111;
    c->massa = 17000;
    struct {
        unsigned constante, numero;
        long esperado;
    } corpo[] = {
        {FISICA_CORPO_X, 1, 1230},
        {FISICA_CORPO_Y, 2, 4560},
        {FISICA_CORPO_ROTACAO, 3, 300},
        {FISICA_CORPO_ESCALA_X, 4, 4000},
        {FISICA_CORPO_ESCALA_Y, 5, 5000},
        {FISICA_CORPO_VELOCIDADE_X, 6, 65},
        {FISICA_CORPO_VELOCIDADE_Y, 7, 75},
        {FISICA_CORPO_VELOCIDADE_ROT, 8, 125},
        {FISICA_CORPO_FORCA_X, 9, 91},
        {FISICA_CORPO_FORCA_Y, 10, 101},
        {FISICA_CORPO_TORCAO, 11, 111},
        {FISICA_CORPO_DIFICULDADE_MOV, 15, 500},
        {FISICA_CORPO_DIFICULDADE_ROT, 16, 750},
        {FISICA_CORPO_MASSA, 17, 17000},
        {FISICA_CORPO_DINAMICO, 18, 'N'},
        {FISICA_CORPO_PODE_RODAR, 19, 'S'},
    };
    for (auto& p : corpo) {
        EXPECT_EQ(p.constante, p.numero);
        EXPECT_NEAR(engine_propriedade_pegarValor(2, 1, p.numero, 3, nullptr), p.esperado, 1) << p.numero;
    }

    // Impulses read 0: each number shows by the one velocity its write changes on a dynamic body.
    caixa(4, 0, 0, 100, 100, true);
    btRigidBody* r = fisica_corpo(4)->rigido;
    struct {
        unsigned constante, numero;
        int eixo; // 0 X, 1 Y, 2 rotation
    } impulsos[] = {
        {FISICA_CORPO_IMPULSO_X, 12, 0}, {FISICA_CORPO_IMPULSO_Y, 13, 1}, {FISICA_CORPO_IMPULSO_ROT, 14, 2}};
    for (auto& p : impulsos) {
        EXPECT_EQ(p.constante, p.numero);
        r->setLinearVelocity(btVector3(0, 0, 0));
        r->setAngularVelocity(btVector3(0, 0, 0));
        ASSERT_EQ(engine_propriedade_mudarValor(2, 1, p.numero, 4, 1), nullptr) << p.numero;
        btScalar velocidades[] = {r->getLinearVelocity().x(), r->getLinearVelocity().y(),
                                  r->getAngularVelocity().z()};
        for (int eixo = 0; eixo < 3; eixo++)
            EXPECT_EQ(velocidades[eixo] != 0, eixo == p.eixo) << p.numero << " axis " << eixo;
    }

    unsigned f = fisica_criarRetangulo(10, 10);
    _fisica_figura* figura = FISICA_pegarFigura(f);
    figura->densidade = 1100;
    figura->atrito = 1200;
    figura->amortecimento = 130;
    struct {
        unsigned constante, numero;
        long esperado;
    } figuras[] = {{FISICA_FIGURA_DENSIDADE, 1, 1100},
                   {FISICA_FIGURA_ATRITO, 2, 1200},
                   {FISICA_FIGURA_AMORTECIMENTO, 3, 130}};
    for (auto& p : figuras) {
        EXPECT_EQ(p.constante, p.numero);
        EXPECT_EQ(engine_propriedade_pegarValor(2, 2, p.numero, f, nullptr), p.esperado) << p.numero;
    }
}

} // namespace
