// Text impressions: their record, properties, copies and refusals. What they draw is in
// escrituras_janela_test.cpp.
#include "falhas/alocacao.h"
#include "video_teste.h"

#include <cstring>
#include <string>

namespace {

// Fixture that opens "fonte.ttf" on top of VideoTeste; every text in these tests uses that font
// handle, and several tests reach past the interface into the module's records through
// VIDEO_pegarImpressao.
class Escrituras : public VideoTeste {
  protected:
    unsigned fonte = 0;
    // The base setup runs first, and the ASSERT ends the test if the font does not open, so a test
    // body never sees fonte as 0.
    void SetUp() override {
        VideoTeste::SetUp();
        fonte = video_abrirFonte("fonte.ttf");
        ASSERT_NE(fonte, 0u);
    }
    // The natural size, tenths of a pixel, of the text object made straight from the font.
    sf::Vector2<long> natural(const char* texto, unsigned tamanho, sf::Uint32 estilo = sf::Text::Regular) {
        // Decodes the UTF-8 bytes, builds an sf::Text with the font object behind the handle, and
        // takes its local bounds; pixels times 10, truncated, gives tenths, so a bound width of
        // 31.57 px yields 315.
        sf::Text t(sf::String::fromUtf8(texto, texto + strlen(texto)), *VIDEO_pegarFonte(fonte)->fonte,
                   tamanho);
        t.setStyle(estilo);
        sf::FloatRect b = t.getLocalBounds();
        return {static_cast<long>(static_cast<double>(b.width) * 10),
                static_cast<long>(static_cast<double>(b.height) * 10)};
    }
    // The module's own width and height in the same pair shape as natural, so one EXPECT_EQ
    // compares both.
    sf::Vector2<long> tamanho(unsigned h) {
        return {ler(VIDEO_IMPRESSAO_LARGURA, h), ler(VIDEO_IMPRESSAO_ALTURA, h)};
    }
    // A null text pointer becomes "(nulo)", so a comparison fails with a readable value instead of
    // building a std::string from null.
    static std::string texto(unsigned h) {
        const char* t = reinterpret_cast<const char*>(ler(VIDEO_ESCRITURA_TEXTO, h));
        return t ? t : "(nulo)";
    }
    // A text is passed as a property value by casting its pointer to long.
    static long valor(const char* texto) { return reinterpret_cast<long>(texto); }
};

TEST_F(Escrituras, NewTextIsPlainInLayer10000AtItsNaturalSizeWithItsOwnCopyOfTheText) {
    // Seven bytes but five letters once decoded; natural decodes them too, so the expected size is
    // that of the letters.
    char escrito[] = "A\xC3\xA7\xC3\xA3o!"; // "Ação!"
    unsigned h = video_criarEscritura(fonte, escrito, 20);
    ASSERT_NE(h, 0u);
    struct {
        unsigned propriedade;
        long valor;
    } esperados[] = {{VIDEO_ESCRITURA_FONTE, static_cast<long>(fonte)},
                     {VIDEO_ESCRITURA_TAMANHO, 20},
                     {VIDEO_ESCRITURA_NEGRITO, 'N'},
                     {VIDEO_ESCRITURA_ITALICO, 'N'},
                     {VIDEO_ESCRITURA_SUBLINHADO, 'N'},
                     {VIDEO_IMPRESSAO_CAMADA, 10000},
                     {VIDEO_IMPRESSAO_LARGURA, natural(escrito, 20).x},
                     {VIDEO_IMPRESSAO_ALTURA, natural(escrito, 20).y}};
    // Every default read must match: style flags 'N', layer 10000, and the natural size.
    for (auto& e : esperados)
        EXPECT_EQ(ler(e.propriedade, h), e.valor) << "property " << e.propriedade;
    // Keeps the width check from passing only because both sides measured an empty text.
    EXPECT_GT(natural(escrito, 20).x, 300); // a real width, not the empty text's 0
    // The new text is the only impression in layer 10000.
    EXPECT_EQ(camada(10000), std::vector<unsigned>{h});
    // The record's own copy: the caller's text may change or go.
    EXPECT_NE(reinterpret_cast<const char*>(ler(VIDEO_ESCRITURA_TEXTO, h)), escrito);
    // Changing the caller's buffer after creation must not reach the record, so the record holds
    // its own copy.
    escrito[0] = 'X';
    EXPECT_EQ(texto(h), "A\xC3\xA7\xC3\xA3o!");
}

TEST_F(Escrituras, CreationRefusesAnUnknownFontOrANullText) {
    unsigned antes = video_criarEscritura(fonte, "a", 20);
    // Only one font was opened, so fonte + 1 names none; 0 is refused as well.
    EXPECT_EQ(video_criarEscritura(fonte + 1, "texto", 20), 0u);
    EXPECT_EQ(video_criarEscritura(0, "texto", 20), 0u);
    EXPECT_EQ(video_criarEscritura(fonte, nullptr, 20), 0u);
    EXPECT_EQ(camada(10000), std::vector<unsigned>{antes});
    // The three refused calls took no handle: the next accepted one follows directly after antes.
    EXPECT_EQ(video_criarEscritura(fonte, "b", 20), antes + 1);
}

// Each change rebuilds the text and gives the impression the text's new natural size, whatever it was
// stretched to before.
TEST_F(Escrituras, EachChangeRebuildsTheTextAndResetsTheSizeToTheNewNaturalSize) {
    // Each row is one property write and the text, character size and style the rebuilt text must
    // end up with.
    struct {
        unsigned propriedade;
        long valor;
        const char* texto;
        unsigned tamanho;
        sf::Uint32 estilo;
    } casos[] = {
        {VIDEO_ESCRITURA_TAMANHO, 30, "Texto", 30, sf::Text::Regular},
        {VIDEO_ESCRITURA_NEGRITO, 'S', "Texto", 20, sf::Text::Bold},
        {VIDEO_ESCRITURA_ITALICO, 'S', "Texto", 20, sf::Text::Italic},
        {VIDEO_ESCRITURA_SUBLINHADO, 'S', "Texto", 20, sf::Text::Underlined},
        {VIDEO_ESCRITURA_TEXTO, valor("Outro texto, mais longo"), "Outro texto, mais longo", 20,
         sf::Text::Regular},
        {VIDEO_ESCRITURA_FONTE, 0, "Texto", 20, sf::Text::Regular}, // the same font again
    };
    for (auto& c : casos) {
        unsigned h = video_criarEscritura(fonte, "Texto", 20);
        // A stretched width and a negative height are set first, so only a rebuild that resets
        // them to the natural size passes.
        escrever(VIDEO_IMPRESSAO_LARGURA, h, 12345);
        escrever(VIDEO_IMPRESSAO_ALTURA, h, -777);
        // The font row's 0 is replaced here by the open font, writing the same font again.
        long valor = c.propriedade == VIDEO_ESCRITURA_FONTE ? static_cast<long>(fonte) : c.valor;
        EXPECT_EQ(escrever(c.propriedade, h, valor), nullptr) << "property " << c.propriedade;
        // Reading the text property gives the record's copy, not the written pointer, so the text
        // is compared by content on the next check only.
        if (c.propriedade != VIDEO_ESCRITURA_TEXTO) {
            EXPECT_EQ(ler(c.propriedade, h), valor) << "property " << c.propriedade;
        }
        EXPECT_EQ(texto(h), c.texto) << "property " << c.propriedade;
        EXPECT_EQ(tamanho(h), natural(c.texto, c.tamanho, c.estilo)) << "property " << c.propriedade;
        // The record is the text kind, and its sf::Text must carry exactly the expected style
        // bits.
        EXPECT_EQ(static_cast<_video_escritura*>(VIDEO_pegarImpressao(h)->registro)->textoSFML->getStyle(),
                  c.estilo)
            << "property " << c.propriedade;
    }
}

TEST_F(Escrituras, StyleFlagsAddUpAndStayThroughLaterChanges) {
    unsigned h = video_criarEscritura(fonte, "Texto", 20);
    // Bold and underline OR together; the later text and size changes rebuild without dropping
    // either.
    escrever(VIDEO_ESCRITURA_NEGRITO, h, 'S');
    escrever(VIDEO_ESCRITURA_SUBLINHADO, h, 'S');
    escrever(VIDEO_ESCRITURA_TEXTO, h, valor("Novo"));
    escrever(VIDEO_ESCRITURA_TAMANHO, h, 25);
    EXPECT_EQ(static_cast<_video_escritura*>(VIDEO_pegarImpressao(h)->registro)->textoSFML->getStyle(),
              sf::Text::Bold | sf::Text::Underlined);
    EXPECT_EQ(tamanho(h), natural("Novo", 25, sf::Text::Bold | sf::Text::Underlined));
    // 'N' clears only its own bit, leaving underline.
    escrever(VIDEO_ESCRITURA_NEGRITO, h, 'N');
    EXPECT_EQ(static_cast<_video_escritura*>(VIDEO_pegarImpressao(h)->registro)->textoSFML->getStyle(),
              sf::Text::Underlined);
}

// Text properties written to an animation or to a handle that names nothing are refused, and the
// animation's own record is left as it was.
TEST_F(Escrituras, TextPropertiesOfOtherKindsAndUnknownHandlesAreRefusedAndChangeNothing) {
    unsigned grade = abrirImagem("grade.png", 10, 2);
    // Frame (3, 1) of a 10 by 2 grid gives the animation record values other than its defaults to
    // compare against.
    unsigned animacao = video_criarAnimacao(grade);
    escrever(VIDEO_ANIMACAO_QUADRO_X, animacao, 3);
    escrever(VIDEO_ANIMACAO_QUADRO_Y, animacao, 1);
    _video_impressao* impressao = VIDEO_pegarImpressao(animacao);
    // Copies by value of the impression and its animation record, compared byte for byte after all
    // the refused writes.
    _video_impressao antes = *impressao;
    _video_animacao registroAntes = *static_cast<_video_animacao*>(impressao->registro);
    struct {
        unsigned propriedade;
        long valor;
    } casos[] = {{VIDEO_ESCRITURA_FONTE, static_cast<long>(fonte)},
                 {VIDEO_ESCRITURA_TAMANHO, 30},
                 {VIDEO_ESCRITURA_NEGRITO, 'S'},
                 {VIDEO_ESCRITURA_ITALICO, 'S'},
                 {VIDEO_ESCRITURA_SUBLINHADO, 'S'},
                 {VIDEO_ESCRITURA_TEXTO, valor("texto")}};
    // The animation, and a handle fifty past it that nothing in this test created.
    for (unsigned h : {animacao, animacao + 50}) {
        for (auto& c : casos) {
            EXPECT_STREQ(escrever(c.propriedade, h, c.valor), "Escritura invalida")
                << h << " property " << c.propriedade;
            // A refused text property reads back as 0 on either handle.
            EXPECT_EQ(ler(c.propriedade, h), 0) << h << " property " << c.propriedade;
        }
        // The new font is checked first.
        EXPECT_STREQ(escrever(VIDEO_ESCRITURA_FONTE, h, static_cast<long>(fonte) + 5), "Fonte invalida") << h;
    }
    // No field of the impression or its record was touched by any refused write.
    EXPECT_EQ(memcmp(&antes, impressao, sizeof antes), 0);
    EXPECT_EQ(memcmp(&registroAntes, impressao->registro, sizeof registroAntes), 0);
}

TEST_F(Escrituras, ClosedFontLeavesTheTextAsItIsAndRefusesEveryChange) {
    unsigned h = video_criarEscritura(fonte, "Texto", 20);
    // The stretched width 999 staying afterwards shows no refused write rebuilt the text.
    escrever(VIDEO_IMPRESSAO_LARGURA, h, 999);
    ASSERT_EQ(video_fecharFonte(fonte), nullptr);
    struct {
        unsigned propriedade;
        long valor;
    } casos[] = {{VIDEO_ESCRITURA_FONTE, static_cast<long>(fonte)},
                 {VIDEO_ESCRITURA_TAMANHO, 30},
                 {VIDEO_ESCRITURA_NEGRITO, 'S'},
                 {VIDEO_ESCRITURA_ITALICO, 'S'},
                 {VIDEO_ESCRITURA_SUBLINHADO, 'S'},
                 {VIDEO_ESCRITURA_TEXTO, valor("outro")}};
    // Even writing the same font again is refused once it is closed.
    for (auto& c : casos)
        EXPECT_STREQ(escrever(c.propriedade, h, c.valor), "Fonte invalida") << "property " << c.propriedade;
    EXPECT_EQ(ler(VIDEO_ESCRITURA_FONTE, h), static_cast<long>(fonte));
    EXPECT_EQ(ler(VIDEO_ESCRITURA_TAMANHO, h), 20);
    EXPECT_EQ(ler(VIDEO_ESCRITURA_NEGRITO, h), 'N');
    EXPECT_EQ(ler(VIDEO_ESCRITURA_ITALICO, h), 'N');
    EXPECT_EQ(ler(VIDEO_ESCRITURA_SUBLINHADO, h), 'N');
    EXPECT_EQ(texto(h), "Texto");
    EXPECT_EQ(ler(VIDEO_IMPRESSAO_LARGURA, h), 999);
    // A closed font also refuses new texts.
    EXPECT_EQ(video_criarEscritura(fonte, "Texto", 20), 0u);
}

TEST_F(Escrituras, NullTextIsRefusedAndTheTextKept) {
    unsigned h = video_criarEscritura(fonte, "Texto", 20);
    long largura = ler(VIDEO_IMPRESSAO_LARGURA, h);
    // A null text is refused; the unchanged width shows nothing was rebuilt.
    EXPECT_STREQ(escrever(VIDEO_ESCRITURA_TEXTO, h, 0), "Texto invalido");
    EXPECT_EQ(texto(h), "Texto");
    EXPECT_EQ(ler(VIDEO_IMPRESSAO_LARGURA, h), largura);
    // Its own text read back and written again is a change like any other.
    EXPECT_EQ(escrever(VIDEO_ESCRITURA_TEXTO, h, ler(VIDEO_ESCRITURA_TEXTO, h)), nullptr);
    // After writing back the record's own pointer, the content still reads "Texto".
    EXPECT_EQ(texto(h), "Texto");
}

TEST_F(Escrituras, CopyHasItsOwnTextAndTextObjectAndOutlivesItsSource) {
    unsigned h = video_criarEscritura(fonte, "Original", 20);
    escrever(VIDEO_ESCRITURA_ITALICO, h, 'S');
    escrever(VIDEO_IMPRESSAO_LARGURA, h, 4321);
    unsigned copia = video_copiarImpressao(h);
    ASSERT_NE(copia, 0u);
    // A copy is not put in layer 10000, which still holds only the source.
    EXPECT_EQ(camada(10000), std::vector<unsigned>{h});
    for (unsigned p :
         {VIDEO_ESCRITURA_FONTE, VIDEO_ESCRITURA_TAMANHO, VIDEO_ESCRITURA_NEGRITO, VIDEO_ESCRITURA_ITALICO,
          VIDEO_ESCRITURA_SUBLINHADO, VIDEO_IMPRESSAO_LARGURA, VIDEO_IMPRESSAO_ALTURA})
        EXPECT_EQ(ler(p, copia), ler(p, h)) << "property " << p;
    auto* a = static_cast<_video_escritura*>(VIDEO_pegarImpressao(h)->registro);
    auto* b = static_cast<_video_escritura*>(VIDEO_pegarImpressao(copia)->registro);
    // Separate text buffers and separate sf::Text objects, so nothing the source does later
    // reaches the copy.
    EXPECT_NE(a->texto, b->texto);
    EXPECT_NE(a->textoSFML, b->textoSFML);
    EXPECT_EQ(b->textoSFML->getStyle(), sf::Text::Italic);

    escrever(VIDEO_ESCRITURA_TEXTO, h, valor("Mudado"));
    escrever(VIDEO_ESCRITURA_TAMANHO, h, 40);
    // The source's new text and size stay with the source.
    EXPECT_EQ(texto(copia), "Original");
    EXPECT_EQ(ler(VIDEO_ESCRITURA_TAMANHO, copia), 20);
    EXPECT_EQ(b->textoSFML->getString(), sf::String("Original"));
    EXPECT_EQ(video_destruirImpressao(h), nullptr);
    EXPECT_EQ(texto(copia), "Original");
    // The copy's sf::Text keeps size 20 after its source is destroyed.
    EXPECT_EQ(b->textoSFML->getCharacterSize(), 20u);

    // A copy made after its font closed still has the font object to draw with.
    ASSERT_EQ(video_fecharFonte(fonte), nullptr);
    // Copying works with the font handle closed; the new sf::Text points at the same font object
    // as the copy it came from.
    unsigned neta = video_copiarImpressao(copia);
    ASSERT_NE(neta, 0u);
    auto* c = static_cast<_video_escritura*>(VIDEO_pegarImpressao(neta)->registro);
    EXPECT_EQ(c->textoSFML->getFont(), b->textoSFML->getFont());
    EXPECT_EQ(video_destruirImpressao(copia), nullptr);
    EXPECT_EQ(video_destruirImpressao(neta), nullptr);
}

// Each allocation in turn is the one refused (with every one after it) until the call gets through: a
// refused call says so and leaves nothing behind, so the next one gets what the refused one would have.
TEST_F(Escrituras, WithoutMemoryEachCallDoesItsWholeJobOrNothing) {
    // The glyphs are loaded once beforehand: the font's own cache is the media library's business.
    unsigned aquecer = video_criarEscritura(fonte, "a\xC3\xA7\xC3\xA3o", 20);
    // Creating and rewriting a text loads the glyphs; destroying it leaves layer 10000 empty and
    // its handle free.
    escrever(VIDEO_ESCRITURA_TEXTO, aquecer, valor("Outra"));
    ASSERT_EQ(video_destruirImpressao(aquecer), nullptr);
    ASSERT_FALSE(camadaExiste(10000));

    unsigned h = 0;
    // n allocations succeed and every later one fails; n grows until creation succeeds, so a
    // creation needing three allocations returns 0 for n = 0, 1, 2 and a handle at n = 3. The
    // limit of 100 ends a loop that never gets through.
    for (unsigned long n = 0; !h; n++) {
        ASSERT_LT(n, 100u);
        alocacao_falharDepoisDe(n);
        h = video_criarEscritura(fonte, "a\xC3\xA7\xC3\xA3o", 20);
        // Restored before any assertion, so the test framework's own allocations are not refused.
        alocacao_restaurar();
        if (!h) {
            // A refused creation must not leave an empty layer behind.
            EXPECT_FALSE(camadaExiste(10000)) << n;
        }
    }
    // The refused attempts took no handle, so the handle freed by the warm-up is the one given.
    EXPECT_EQ(h, aquecer);
    EXPECT_EQ(camada(10000), std::vector<unsigned>{h});

    long largura = ler(VIDEO_IMPRESSAO_LARGURA, h);
    for (unsigned long n = 0;; n++) {
        ASSERT_LT(n, 100u);
        alocacao_falharDepoisDe(n);
        // Same scheme for a text change; a null result means it got through.
        const char* erro = escrever(VIDEO_ESCRITURA_TEXTO, h, valor("Outra"));
        alocacao_restaurar();
        if (!erro) break;
        EXPECT_STREQ(erro, "Memoria insuficiente");
        // Each refused change keeps the old text and its width.
        EXPECT_EQ(texto(h), "a\xC3\xA7\xC3\xA3o");
        EXPECT_EQ(ler(VIDEO_IMPRESSAO_LARGURA, h), largura);
    }
    EXPECT_EQ(texto(h), "Outra");

    unsigned copia = 0;
    for (unsigned long n = 0; !copia; n++) {
        ASSERT_LT(n, 100u);
        alocacao_falharDepoisDe(n);
        copia = video_copiarImpressao(h);
        alocacao_restaurar();
    }
    // Refused copies took no handle, so the copy gets the next one after h.
    EXPECT_EQ(copia, h + 1);
    EXPECT_EQ(texto(copia), "Outra");
}

} // namespace
