// The property numbers are what levels, tools and the other modules hold on to: the literal numbers
// below are that contract. Each published constant must equal its number, and the number must reach,
// through the registry, the attribute it names, set here straight on the impression's records.
#include "video_teste.h"

#include <cstdlib>
#include <string>

namespace {

using PropriedadesPublicadas = VideoTeste;

// The test runs in stages on shared handles: animation attributes read by number, then reference
// and camera fields read and written, then text fields read and written, then refused writes, and
// last the destruction of h. Destruction comes last because every earlier read on h needs the
// impression to exist.
TEST_F(PropriedadesPublicadas, EachNumberReachesTheAttributeItNames) {
    // The calls below pass module 3 and models 1, 2 and 3 as plain literals, so these checks tie
    // those literals to the published names.
    EXPECT_EQ(ENGINE_MODULO_VIDEO, 3);
    EXPECT_EQ(VIDEO_MODELO_IMPRESSAO, 1);
    EXPECT_EQ(VIDEO_MODELO_REFERENCIA, 2);
    EXPECT_EQ(VIDEO_MODELO_CAMERA, 3);

    unsigned grade = abrirImagem("grade.png", 10, 2);
    unsigned h = video_criarAnimacao(grade);
    // ASSERT stops the test here, so the record access below never runs on a failed creation.
    ASSERT_NE(h, 0u);
    _video_impressao* i = VIDEO_pegarImpressao(h);
    // An animation keeps its frame fields in its own record behind registro, not in the impression
    // itself.
    auto* animacao = static_cast<_video_animacao*>(i->registro);
    // Each value is its property number times ten or a hundred (quadroX is number 2, so 20;
    // entidade is 26, so 2600). A number wired to the wrong attribute then reads back a value that
    // points to the attribute it actually reached.
    animacao->quadroX = 20;
    animacao->quadroY = 30;
    i->entidade = 2600;
    i->camada = 2700;
    i->x = 2800;
    i->y = 2900;
    i->largura = 3000;
    i->altura = 3100;
    i->rotacao = 3200;
    i->vermelho = 340;
    i->verde = 350;
    i->azul = 360;
    i->transparencia = 370;
    // Each row holds the published constant, the literal it must equal, and what a read by that
    // literal must return, as a long because pegarValor returns one.
    struct {
        unsigned constante, numero;
        long esperado;
    } lidas[] = {
        {VIDEO_ANIMACAO_TEXTURA, 1, static_cast<long>(grade)},
        {VIDEO_ANIMACAO_QUADRO_X, 2, 20},
        {VIDEO_ANIMACAO_QUADRO_Y, 3, 30},
        {VIDEO_IMPRESSAO_ENTIDADE, 26, 2600},
        {VIDEO_IMPRESSAO_CAMADA, 27, 2700},
        {VIDEO_IMPRESSAO_X, 28, 2800},
        {VIDEO_IMPRESSAO_Y, 29, 2900},
        {VIDEO_IMPRESSAO_LARGURA, 30, 3000},
        {VIDEO_IMPRESSAO_ALTURA, 31, 3100},
        {VIDEO_IMPRESSAO_ROTACAO, 32, 3200},
        {VIDEO_IMPRESSAO_VERMELHO, 34, 340},
        {VIDEO_IMPRESSAO_VERDE, 35, 350},
        {VIDEO_IMPRESSAO_AZUL, 36, 360},
        {VIDEO_IMPRESSAO_TRANSPARENCIA, 37, 370},
    };
    for (auto& p : lidas) {
        EXPECT_EQ(p.constante, p.numero);
        // The read goes through the registry with module 3 and model 1, and the failure message
        // carries the number of the row that failed.
        EXPECT_EQ(engine_propriedade_pegarValor(3, 1, p.numero, h, nullptr), p.esperado) << p.numero;
    }
    EXPECT_EQ(VIDEO_IMPRESSAO_COR, 33);
    // The colour comes back as a pointer to a string, cast to long. The test takes the buffer and
    // releases it with free.
    char* cor = reinterpret_cast<char*>(engine_propriedade_pegarValor(3, 1, 33, h, nullptr));
    // A null result becomes "(nulo)", so the comparison fails instead of building a string from a
    // null pointer.
    EXPECT_EQ(std::string(cor ? cor : "(nulo)"), "56595B"); // the three channels above, 0 to 255
    free(cor);

    // Camera references and cameras: each number reads the field it names, and writes it.
    unsigned referencia = video_criarReferencia(2), camera = video_criarCamera();
    ASSERT_NE(referencia, 0u);
    ASSERT_NE(camera, 0u);
    _video_referencia* r = VIDEO_pegarReferencia(referencia);
    _video_camera* c = VIDEO_pegarCamera(camera);
    // campo points straight at the record's field, so the loop can set it before a read and
    // inspect it after a write. Model 2 is a reference and model 3 a camera.
    struct {
        unsigned constante, modelo, numero, objeto;
        long* campo;
    } campos[] = {
        {VIDEO_REFERENCIA_MARGEM_ESQ, 2, 1, referencia, &r->margemEsq},
        {VIDEO_REFERENCIA_MARGEM_DIR, 2, 2, referencia, &r->margemDir},
        {VIDEO_REFERENCIA_MARGEM_CIM, 2, 3, referencia, &r->margemCim},
        {VIDEO_REFERENCIA_MARGEM_BAI, 2, 4, referencia, &r->margemBai},
        {VIDEO_CAMERA_X, 3, 1, camera, &c->x},
        {VIDEO_CAMERA_Y, 3, 2, camera, &c->y},
        {VIDEO_CAMERA_ZOOM, 3, 3, camera, &c->zoom},
    };
    for (auto& p : campos) {
        EXPECT_EQ(p.constante, p.numero);
        *p.campo = 100 * p.modelo + p.numero;
        EXPECT_EQ(engine_propriedade_pegarValor(3, p.modelo, p.numero, p.objeto, nullptr), *p.campo)
            << p.modelo << " " << p.numero;
        // A null result means the write was accepted. The written value, 7000 plus the number
        // (7003 for zoom), must then sit in that same field.
        EXPECT_EQ(engine_propriedade_mudarValor(3, p.modelo, p.numero, p.objeto, 7000 + p.numero), nullptr);
        EXPECT_EQ(*p.campo, 7000 + static_cast<long>(p.numero)) << p.modelo << " " << p.numero;
    }

    // Texts: each number reads the field it names from the text's record, and writes it.
    unsigned fonte = video_abrirFonte("fonte.ttf");
    unsigned texto = video_criarEscritura(fonte, "Texto", 20);
    ASSERT_NE(texto, 0u);
    auto* e = static_cast<_video_escritura*>(VIDEO_pegarImpressao(texto)->registro);
    // The values 'a', 'b' and 'c' differ from the 'S' written later, so each write shows up in the
    // record.
    e->tamanho = 50;
    e->negrito = 'a';
    e->italico = 'b';
    e->sublinhado = 'c';
    struct {
        unsigned constante, numero;
        // esperado is the value before the write and escrito the value written. The font is
        // written back unchanged, so its row only checks that the write is accepted.
        long esperado, escrito;
    } textos[] = {
        {VIDEO_ESCRITURA_FONTE, 4, static_cast<long>(fonte), static_cast<long>(fonte)},
        {VIDEO_ESCRITURA_TAMANHO, 5, 50, 24},
        {VIDEO_ESCRITURA_NEGRITO, 6, 'a', 'S'},
        {VIDEO_ESCRITURA_ITALICO, 7, 'b', 'S'},
        {VIDEO_ESCRITURA_SUBLINHADO, 8, 'c', 'S'},
    };
    for (auto& p : textos) {
        EXPECT_EQ(p.constante, p.numero);
        // Reading before writing in the same pass matters, because esperado is the value from
        // before this iteration's write.
        EXPECT_EQ(engine_propriedade_pegarValor(3, 1, p.numero, texto, nullptr), p.esperado) << p.numero;
        EXPECT_EQ(engine_propriedade_mudarValor(3, 1, p.numero, texto, p.escrito), nullptr) << p.numero;
    }
    EXPECT_EQ(e->tamanho, 24);
    EXPECT_EQ(e->negrito, 'S');
    EXPECT_EQ(e->italico, 'S');
    EXPECT_EQ(e->sublinhado, 'S');
    EXPECT_EQ(VIDEO_ESCRITURA_TEXTO, 9);
    // The text number reads the record's own pointer, cast to long.
    EXPECT_EQ(engine_propriedade_pegarValor(3, 1, 9, texto, nullptr), reinterpret_cast<long>(e->texto));
    EXPECT_EQ(engine_propriedade_mudarValor(3, 1, 9, texto, reinterpret_cast<long>("Outro")), nullptr);
    // A string comparison, so the check holds whether the record keeps the passed pointer or its
    // own copy of "Outro".
    EXPECT_STREQ(e->texto, "Outro");

    // Written to an animation, text numbers are answered by the text's refusal; particle systems have no
    // objects yet, so each of their numbers is pinned to the refusal of an unknown system.
    const char* escritura = "Escritura invalida";
    const char* particulas = "Sistema de particulas invalido";
    // erro is the message a write must return. A null erro expects the write to return null.
    struct {
        unsigned constante, modelo, numero;
        const char* erro;
    } escritas[] = {
        {VIDEO_ESCRITURA_FONTE, 1, 4, escritura},
        {VIDEO_ESCRITURA_TAMANHO, 1, 5, escritura},
        {VIDEO_ESCRITURA_NEGRITO, 1, 6, escritura},
        {VIDEO_ESCRITURA_ITALICO, 1, 7, escritura},
        {VIDEO_ESCRITURA_SUBLINHADO, 1, 8, escritura},
        {VIDEO_ESCRITURA_TEXTO, 1, 9, escritura},
        {VIDEO_PARTICULAS_IMPRESSAO, 1, 10, particulas},
        {VIDEO_PARTICULAS_ADICIONAR_CONFIGURACAO, 1, 11, particulas},
        {VIDEO_PARTICULAS_REMOVER_CONFIGURACAO, 1, 12, particulas},
        {VIDEO_PARTICULAS_LIMPAR_CONFIGURACOES, 1, 13, particulas},
        {VIDEO_PARTICULAS_TIPO, 1, 14, particulas},
        {VIDEO_PARTICULAS_CENTRALIDADE, 1, 15, particulas},
        {VIDEO_PARTICULAS_VELOCIDADE_X, 1, 16, particulas},
        {VIDEO_PARTICULAS_VELOCIDADE_Y, 1, 17, particulas},
        {VIDEO_PARTICULAS_MARGEM_VELOCIDADE_X, 1, 18, particulas},
        {VIDEO_PARTICULAS_MARGEM_VELOCIDADE_Y, 1, 19, particulas},
        {VIDEO_PARTICULAS_ESTAGNACAO, 1, 20, particulas},
        {VIDEO_PARTICULAS_ACELERACAO_X, 1, 21, particulas},
        {VIDEO_PARTICULAS_ACELERACAO_Y, 1, 22, particulas},
        {VIDEO_PARTICULAS_FREQUENCIA, 1, 23, particulas},
        {VIDEO_PARTICULAS_CONSTANCIA, 1, 24, particulas},
        {VIDEO_PARTICULAS_NUMERO_PARTICULAS, 1, 25, nullptr}, // read-only: writes are ignored
    };
    for (auto& p : escritas) {
        EXPECT_EQ(p.constante, p.numero);
        // An open font: a font number is checked before the impression.
        EXPECT_STREQ(engine_propriedade_mudarValor(3, p.modelo, p.numero, 1, static_cast<long>(fonte)),
                     p.erro)
            << p.modelo << " " << p.numero;
    }

    EXPECT_EQ(VIDEO_IMPRESSAO_DESTRUIR, 38);
    // The number is written with value 0, and afterwards the handle no longer resolves to an
    // impression.
    EXPECT_EQ(engine_propriedade_mudarValor(3, 1, 38, h, 0), nullptr);
    EXPECT_EQ(VIDEO_pegarImpressao(h), nullptr);
}

} // namespace
