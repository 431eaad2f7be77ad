// The input module fed with events handed in through entrada_adicionarEvento, the path the window's
// own events take: what each kind of event notifies, in which order, and what the handlers then read.
#include "entrada_teste.h"

#include "motor/fisica.h"
#include "motor/plataforma.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using V = std::vector<std::string>;

// Reads one property of body 1, the body the input module keeps for the pointer, through the
// engine's property lookup for physics bodies. Flags come back as the characters 'S' or 'N', and
// coordinates come back in tenths of a pixel.
long corpoPonteiro(unsigned propriedade) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, 1, nullptr);
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool utf8Valido(const std::string& texto) {
    // Decodes the bytes with SFML and encodes them again. Text that changes in this round trip, or
    // that decodes to the replacement character U+FFFD, is counted as invalid.
    std::u32string decodificado;
    sf::Utf8::toUtf32(texto.begin(), texto.end(), std::back_inserter(decodificado));
    std::string recodificado;
    sf::Utf32::toUtf8(decodificado.begin(), decodificado.end(), std::back_inserter(recodificado));
    return recodificado == texto && decodificado.find(U'\uFFFD') == std::u32string::npos;
}

using Entrada = EntradaTeste;

// The pointer's body exists as soon as the fixture starts, is not dynamic and has no shapes. The
// first entity the fixture makes therefore gets handle 2.
TEST_F(Entrada, PointerBodyIsOneAndEntitiesStartAtTwo) {
    EXPECT_EQ(fisica_existeCorpo(1), 'S');
    EXPECT_EQ(gravador, 2u);
    EXPECT_EQ(corpoPonteiro(FISICA_CORPO_DINAMICO), 'N');
    EXPECT_EQ(fisica_corpo_pegarQuantidadeFiguras(1), 0);
    // Handed-in moves place the pointer; each update moves body 1 there, in tenths of a pixel.
    entregar({movido(123, 45)});
    EXPECT_EQ(corpoPonteiro(FISICA_CORPO_X), 1230);
    EXPECT_EQ(corpoPonteiro(FISICA_CORPO_Y), 450);
    // Negative and large positions go through unchanged apart from the factor of ten: -7 becomes
    // -70 and 800 becomes 8000.
    entregar({movido(-7, 800)});
    EXPECT_EQ(corpoPonteiro(FISICA_CORPO_X), -70);
    EXPECT_EQ(corpoPonteiro(FISICA_CORPO_Y), 8000);
}

TEST_F(Entrada, SpaceGivesOnePressAndOneReleaseOfKeyboardElement57) {
    // Both subscriptions belong to the same entity, so the record shows the press handler's call
    // first and the release handler's call second.
    entrada_criarEventoPressionar(gravador, "a");
    entrada_criarEventoSoltar(gravador, "b");
    entregar({tecla(sf::Event::KeyPressed, sf::Keyboard::Space)});
    EXPECT_EQ(entrada_pegarBotaoPressionado(0, 57), 'S') << "held from the press";
    entregar({tecla(sf::Event::KeyReleased, sf::Keyboard::Space)});
    EXPECT_EQ(entrada_pegarBotaoPressionado(0, 57), 'N');
    ASSERT_EQ(funcoes(), (V{"a", "b"}));
    // Each handler reads the device and element through entrada_pegarDispositivo and
    // entrada_pegarElemento while it runs. Every call sees the subscribing entity, device 0 and
    // element 57.
    for (const Chamada& c : chamadas) {
        EXPECT_EQ(c.entidade, gravador);
        EXPECT_EQ(c.dispositivo, 0u);
        EXPECT_EQ(c.elemento, 57);
    }
}

TEST_F(Entrada, EveryKindOfEventNotifiesItsOwnListWithItsDeviceAndElement) {
    entrada_criarEventoFoco(gravador, "a");
    entrada_criarEventoPressionar(gravador, "b");
    entrada_criarEventoSoltar(gravador, "c");
    entrada_criarEventoDispositivos(gravador, "d");
    sf::Event botao = evento(sf::Event::MouseButtonPressed);
    botao.mouseButton.button = sf::Mouse::Right;
    sf::Event joystick = evento(sf::Event::JoystickButtonReleased);
    joystick.joystickButton.joystickId = 3;
    joystick.joystickButton.button = 7;
    sf::Event conectado = evento(sf::Event::JoystickConnected);
    conectado.joystickConnect.joystickId = 1;
    // Eight events go into one update. Resized, MouseEntered and MouseLeft notify nobody, so five
    // calls come back, in the order the events were handed in.
    entregar({evento(sf::Event::LostFocus), botao, joystick, conectado, evento(sf::Event::GainedFocus),
              evento(sf::Event::Resized), evento(sf::Event::MouseEntered), evento(sf::Event::MouseLeft)});
    // Worked through: the right mouse button is device 1, element 1. Pad 3's button 7 is device 5,
    // element 7, because pads start at device 2. The connection of pad 1 reports device 3 but
    // keeps element 7 from the event before it. The focus events change neither value and report
    // only focus 'N' on loss and 'S' on gain.
    struct Esperada {
        const char* funcao;
        unsigned dispositivo;
        int elemento;
        char foco;
    } esperadas[] = {
        {"a", 0, 0, 'N'}, {"b", 1, 1, 'N'}, {"c", 5, 7, 'N'}, {"d", 3, 7, 'N'}, {"a", 3, 7, 'S'}};
    ASSERT_EQ(chamadas.size(), std::size(esperadas));
    for (size_t i = 0; i < chamadas.size(); i++) {
        EXPECT_EQ(chamadas[i].funcao, esperadas[i].funcao) << i;
        EXPECT_EQ(chamadas[i].dispositivo, esperadas[i].dispositivo) << i;
        EXPECT_EQ(chamadas[i].elemento, esperadas[i].elemento) << i;
        EXPECT_EQ(chamadas[i].foco, esperadas[i].foco) << i;
    }
}

TEST_F(Entrada, EachWheelNotchIsOnePressAndOneRelease) {
    entrada_criarEventoPressionar(gravador, "a");
    entrada_criarEventoSoltar(gravador, "b");
    // Two backward notches go into a single update. Each notch is a legacy MouseWheelMoved
    // followed by a MouseWheelScrolled.
    std::vector<sf::Event> tras = entalhe(-1), outro = entalhe(-1);
    tras.insert(tras.end(), outro.begin(), outro.end());
    entregar(tras);
    EXPECT_EQ(funcoes(), (V{"a", "b", "a", "b"})) << "two notches backward, each sent twice by SFML";
    // Backward notches are element 6 of device 1, and forward notches are element 5.
    for (const Chamada& c : chamadas) {
        EXPECT_EQ(c.dispositivo, 1u);
        EXPECT_EQ(c.elemento, 6);
    }
    chamadas.clear();
    entregar(entalhe(1));
    EXPECT_EQ(funcoes(), (V{"a", "b"}));
    EXPECT_EQ(chamadas.back().elemento, 5);
    // A notch leaves no button held, because its press and its release both happen inside the same
    // update.
    EXPECT_EQ(entrada_pegarBotaoPressionado(1, 5), 'N');
    EXPECT_EQ(entrada_pegarBotaoPressionado(1, 6), 'N');

    // A horizontal wheel is no notch; a handed-in claim of countless notches is held to a sane number.
    chamadas.clear();
    // Takes the MouseWheelScrolled half of a notch, since only that half has a wheel field.
    sf::Event lado = entalhe(1)[1];
    lado.mouseWheelScroll.wheel = sf::Mouse::HorizontalWheel;
    entregar({lado});
    EXPECT_TRUE(chamadas.empty());
    // Huge and NaN deltas must not produce an endless run of notifications. The bound of 400 calls
    // covers all three events together.
    for (float absurdo : {1e30f, -1e30f, NAN}) {
        sf::Event e = entalhe(1)[1];
        e.mouseWheelScroll.delta = absurdo;
        entregar({e});
    }
    EXPECT_LE(chamadas.size(), 400u);
}

TEST_F(Entrada, TwoPointerMovesInOneUpdateGiveOnePairOfAxisNotifications) {
    entrada_criarEventoEixo(gravador, "a");
    // Both moves arrive before one update. The axis notification fires once per axis (device 1,
    // elements 0 and 1), not once per move.
    entregar({movido(10, 10), movido(20, 30)});
    ASSERT_EQ(chamadas.size(), 2u);
    EXPECT_EQ(chamadas[0].dispositivo, 1u);
    EXPECT_EQ(chamadas[0].elemento, 0);
    EXPECT_EQ(chamadas[1].elemento, 1);
    EXPECT_EQ(corpoPonteiro(FISICA_CORPO_X), 200) << "the pointer stands where the last move put it";
    entregar({movido(40, 40)});
    EXPECT_EQ(chamadas.size(), 4u) << "the next update notifies again";
    // An update with no event notifies no axis, even though the pointer still has a position.
    entregar({});
    EXPECT_EQ(chamadas.size(), 4u);

    sf::Event eixo = evento(sf::Event::JoystickMoved);
    eixo.joystickMove.joystickId = 0;
    eixo.joystickMove.axis = sf::Joystick::PovY;
    eixo.joystickMove.position = 50;
    // Pad moves are not merged the way pointer moves are: two moves in one update give two calls.
    // Pad 0's PovY is device 2, element 7.
    entregar({eixo, eixo});
    ASSERT_EQ(chamadas.size(), 6u) << "every joystick move notifies";
    EXPECT_EQ(chamadas[5].dispositivo, 2u);
    EXPECT_EQ(chamadas[5].elemento, 7);
}

TEST_F(Entrada, PointerAxesRunFromMinusAThousandAtOneEdgeToAThousandAtTheOther) {
    // The expected values measure the pointer against the video module's size. The centre gives 0,
    // the edges give -1000 or 1000, and a quarter of the width gives -500.
    int largura = static_cast<int>(video_pegarLargura()), altura = static_cast<int>(video_pegarAltura());
    ASSERT_GT(largura, 0);
    struct Caso {
        int x, y, valorX, valorY;
    } casos[] = {{largura / 2, altura / 2, 0, 0},
                 {0, 0, -1000, -1000},
                 {largura, altura, 1000, 1000},
                 {largura / 4, 3 * altura / 4, -500, 500}};
    for (const Caso& c : casos) {
        entregar({movido(c.x, c.y)});
        // Halves and quarters of an odd size fall off the exact point after integer division, so a
        // difference of one is allowed.
        EXPECT_NEAR(entrada_pegarValor(1, 0), c.valorX, 1) << c.x;
        EXPECT_NEAR(entrada_pegarValor(1, 1), c.valorY, 1) << c.y;
    }
    // Moving back to the corner must read exactly -1000, with no rounding slack.
    entregar({movido(0, 0)});
    EXPECT_EQ(entrada_pegarValor(1, 0), -1000);
    EXPECT_EQ(entrada_pegarValor(1, 2), 0) << "no third axis";
    EXPECT_EQ(entrada_pegarValor(0, 0), 0) << "keys have no value";
}

TEST_F(Entrada, TypedTextIsHandedOverAsItGrowsWithinOneUpdate) {
    entrada_criarEventoTexto(gravador, "a");
    struct Caso {
        std::vector<sf::Uint32> teclas;
        V textos;
    } casos[] = {
        {{'a', 'b'}, {"a", "ab"}},
        {{'a', 8}, {"a", ""}},
        {{'a', 'b', 8, 8, 'c'}, {"a", "ab", "a", "", "c"}},
        // A Backspace with nothing typed before it stays at the front, for the receiver's own text.
        {{8, 8, 'x', 8}, {"\b", "\b\b", "\b\bx", "\b\b"}},
        // Whole characters are erased, whatever their length in bytes.
        {{U'é', U'€', U'😀', 8, 8, 8}, {"é", "é€", "é€😀", "é€", "é", ""}},
    };
    // Each case starts from an empty record in its own update, so the text begins empty every
    // time. Each typed character notifies once with the whole text so far: a, b, Backspace gives
    // a, ab, a.
    for (const Caso& c : casos) {
        chamadas.clear();
        std::vector<sf::Event> eventos;
        for (sf::Uint32 t : c.teclas)
            eventos.push_back(digitado(t));
        entregar(eventos);
        EXPECT_EQ(textos(), c.textos);
    }
    chamadas.clear();
    entregar({digitado('z')});
    EXPECT_EQ(textos(), V{"z"}) << "each update collects its own text";
    entregar({});
    EXPECT_STREQ(entrada_pegarTexto(), "z") << "kept until the next text event";
}

TEST_F(Entrada, CodePointsWithoutAUtf8FormAreDropped) {
    entrada_criarEventoTexto(gravador, "a");
    // Each update carries a plain x followed by a code point the module must drop: zero, the two
    // ends of each surrogate half, and values past U+10FFFF.
    for (sf::Uint32 codigo : {0x0u, 0xD800u, 0xDBFFu, 0xDC00u, 0xDFFFu, 0x110000u, 0xFFFFFFFFu})
        entregar({digitado('x'), digitado(codigo)});
    EXPECT_EQ(chamadas.size(), 7u) << "only the x of each update";
    // The dropped code points leave the text at x, so none of them reached the string.
    EXPECT_STREQ(entrada_pegarTexto(), "x");
    chamadas.clear();
    // The neighbours of the dropped ranges are kept: the last code point before the surrogates,
    // the first after them, and the highest code point.
    entregar({digitado(0xD7FF), digitado(0xE000), digitado(0x10FFFF)});
    EXPECT_EQ(textos().back(), "\uD7FF\uE000\U0010FFFF");
}

TEST_F(Entrada, CtrlVInsertsTheClipboardAsUtf8) {
    entrada_criarEventoTexto(gravador, "a");
    // The clipboard's text comes as Windows-1252 bytes: é, €, and a byte the code page leaves unused.
    char copiado[] = "ol\xE9 \x81\x80";
    plataforma_copiarTexto(copiado);
    // x is typed, then code 0x16 (Ctrl+V) pastes the clipboard after it, then Backspace follows.
    // The unused byte arrives as a question mark, and the Backspace removes the three-byte €
    // whole.
    entregar({digitado('x'), digitado(0x16), digitado(8)});
    EXPECT_EQ(textos(), (V{"x", "xolé ?€", "xolé ?"}));
    // Every notified text, including the one with the question mark, must be valid UTF-8.
    for (const std::string& t : textos())
        EXPECT_TRUE(utf8Valido(t)) << t;

    // Backspace and Ctrl+V characters on the clipboard are pasted as nothing, never obeyed.
    chamadas.clear();
    char controles[] = "a\x08"
                       "b\x16"
                       "c";
    plataforma_copiarTexto(controles);
    // Two pastes give abc each time. The Backspace and Ctrl+V bytes inside the clipboard are
    // dropped, so b is not erased and nothing is pasted again.
    entregar({digitado(0x16), digitado(0x16)});
    EXPECT_EQ(textos(), (V{"abc", "abcabc"}));
}

TEST_F(Entrada, AVeryLongClipboardPasteIsCutAtAWholeCharacter) {
    entrada_criarEventoTexto(gravador, "a");
    std::string longo = "a" + std::string(100000, '\xE9'); // 200001 bytes once in UTF-8
    plataforma_copiarTexto(longo.data());
    entregar({digitado(0x16), digitado(0x16), digitado('z')});
    std::string cheio = "a";
    for (int i = 0; i < 32767; i++)
        cheio += "é"; // 65535 bytes: one more é would not fit
    // Worked through: the first paste copies the leading a and 32767 é, 65535 bytes, then stops
    // because another é needs two bytes. The second paste fits only its leading a, reaching 65536
    // bytes, which the final loop shows is within ENTRADA_TEXTO_MAXIMO. The z then finds no room.
    ASSERT_EQ(chamadas.size(), 3u);
    EXPECT_TRUE(textos()[0] == cheio);
    EXPECT_TRUE(textos()[1] == cheio + "a") << "the second paste fills the last byte";
    EXPECT_TRUE(textos()[2] == cheio + "a") << "no room for z";
    chamadas.clear();
    // A new update starts empty again. The paste gives the same 65535 bytes, Backspace removes the
    // last é as two bytes, and the two-byte ü then fits.
    entregar({digitado(0x16), digitado(8), digitado(U'ü')});
    EXPECT_TRUE(textos().back() == cheio.substr(0, cheio.size() - 2) + "ü");
    for (const std::string& t : textos()) {
        EXPECT_LE(t.size(), size_t{ENTRADA_TEXTO_MAXIMO});
        EXPECT_TRUE(utf8Valido(t));
    }
}

TEST_F(Entrada, SubscribersRunMostRecentFirstAndOnlyThoseThereWhenTheEventCame) {
    unsigned a = entrada_criarEventoPressionar(gravador, "a");
    unsigned b = entrada_criarEventoPressionar(gravador, "b");
    entrada_criarEventoPressionar(gravador, "c");
    // Handles count from 1 within each list.
    EXPECT_EQ(a, 1u);
    entregar({tecla(sf::Event::KeyPressed, sf::Keyboard::A)});
    EXPECT_EQ(funcoes(), (V{"c", "b", "a"}));

    // d takes b's freed handle, and is still the most recent.
    EXPECT_EQ(entrada_destruirEventoPressionar(b), nullptr);
    // Subscribed under "D", it runs the model's function "d", which records a lower-case name. The
    // name is therefore matched without regard to case.
    EXPECT_EQ(entrada_criarEventoPressionar(gravador, "D"), b);
    chamadas.clear();
    entregar({tecla(sf::Event::KeyPressed, sf::Keyboard::A)});
    EXPECT_EQ(funcoes(), (V{"d", "c", "a"}));

    // The first handler removes a and adds b: a is not called, b waits for the next event.
    chamadas.clear();
    // Runs inside d, the first call of the event. It removes a before a's turn comes and
    // subscribes a new b in the middle of the event.
    acao = [&](unsigned) {
        // Only the first call of this event acts, so the change happens once.
        if (chamadas.size() != 1) return;
        entrada_destruirEventoPressionar(a);
        entrada_criarEventoPressionar(gravador, "b");
    };
    entregar({tecla(sf::Event::KeyPressed, sf::Keyboard::A)});
    EXPECT_EQ(funcoes(), (V{"d", "c"}));
    acao = nullptr;
    chamadas.clear();
    entregar({tecla(sf::Event::KeyPressed, sf::Keyboard::A)});
    // The new b is now the most recent subscription, so it runs first on the next event.
    EXPECT_EQ(funcoes(), (V{"b", "d", "c"}));
}

TEST_F(Entrada, SubscriptionsOfADestroyedEntityAreSkipped) {
    unsigned outra = entidades_criarEntidade(modelo, 0, 0);
    entrada_criarEventoPressionar(gravador, "a");
    entrada_criarEventoPressionar(outra, "b");
    entrada_criarEventoPressionar(gravador, "nenhuma"); // no such function
    entidades_destruirEntidade(outra);
    // b's entity is gone and "nenhuma" names no function. Both are skipped, and a, the oldest
    // subscription, still runs last.
    entregar({tecla(sf::Event::KeyPressed, sf::Keyboard::B)});
    EXPECT_EQ(funcoes(), V{"a"});

    // An entity destroyed by a handler during the event is skipped from then on.
    entrada_destruirEventoPressionar(2); // b's, before its handle goes to a new entity
    outra = entidades_criarEntidade(modelo, 0, 0);
    entrada_criarEventoPressionar(outra, "c");
    chamadas.clear();
    // c is the most recent subscription and runs first. Its handler destroys the recorder, so a,
    // later in the same list, is skipped in this event and in the next.
    acao = [&](unsigned e) {
        if (e != gravador) entidades_destruirEntidade(gravador);
    };
    entregar({tecla(sf::Event::KeyPressed, sf::Keyboard::B), tecla(sf::Event::KeyPressed, sf::Keyboard::C)});
    EXPECT_EQ(funcoes(), (V{"c", "c"}));
}

TEST_F(Entrada, UnknownSubscriptionHandlesGiveTheVectorsTexts) {
    using Destruir = const char* (*)(unsigned);
    using Criar = unsigned (*)(unsigned, const char*);
    struct Tipo {
        Criar criar;
        Destruir destruir;
    } tipos[] = {{entrada_criarEventoFechar, entrada_destruirEventoFechar},
                 {entrada_criarEventoFoco, entrada_destruirEventoFoco},
                 {entrada_criarEventoTexto, entrada_destruirEventoTexto},
                 {entrada_criarEventoPressionar, entrada_destruirEventoPressionar},
                 {entrada_criarEventoSoltar, entrada_destruirEventoSoltar},
                 {entrada_criarEventoEixo, entrada_destruirEventoEixo},
                 {entrada_criarEventoDispositivos, entrada_destruirEventoDispositivos}};
    // Each list numbers its own handles, so the first subscription of every kind is 1.
    for (const Tipo& t : tipos) {
        unsigned h = t.criar(gravador, "a");
        EXPECT_EQ(h, 1u);
        EXPECT_EQ(t.criar(gravador, nullptr), 0u) << "no name to call";
        // Handle 0 and any handle past the last are refused with the same text. Destroying an
        // existing subscription returns null.
        EXPECT_STREQ(t.destruir(0), "Posicao invalida");
        EXPECT_STREQ(t.destruir(h + 1), "Posicao invalida");
        EXPECT_EQ(t.destruir(h), nullptr);
        EXPECT_STREQ(t.destruir(h), "Posicao invalida") << "already destroyed";
    }

    // Module 9 taken by someone else: the start is refused and sets nothing up.
    fisica_finalizar();
    engine_iniciar(true);
    ASSERT_EQ(fisica_iniciar('N', 1000), 1);
    // The input slot is registered before the module starts, so entrada_iniciar finds it taken and
    // returns 0. Every later call then finds no persistent vector of its own.
    engine_registrarModulo(ENGINE_MODULO_ENTRADA);
    EXPECT_EQ(entrada_iniciar('N', janela), 0);
    EXPECT_EQ(entrada_atualizar(), 0);
    EXPECT_EQ(entrada_adicionarEvento(evento(sf::Event::Closed)), 0);
    for (const Tipo& t : tipos) {
        EXPECT_EQ(t.criar(gravador, "a"), 0u);
        EXPECT_STREQ(t.destruir(1), "Vetor persistente invalido");
    }
    // No module 9 at all.
    engine_iniciar(true);
    for (const Tipo& t : tipos)
        EXPECT_STREQ(t.destruir(1), "Modulo invalido");
}

TEST_F(Entrada, AbsentDevicesAnswerNoAndZero) {
    // The keyboard (0) and the pointer (1) are connected from the start. Devices from 2 upward
    // read 'N' until a pad is handed in.
    EXPECT_EQ(entrada_pegarDispositivoConectado(0), 'S');
    EXPECT_EQ(entrada_pegarDispositivoConectado(1), 'S');
    for (unsigned d : {2u, 3u, 9u, 10u, 1000u, 0xFFFFFFFFu}) {
        EXPECT_EQ(entrada_pegarDispositivoConectado(d), 'N') << d;
        for (unsigned e : {0u, 7u, 8u, 31u, 32u, 1000u}) {
            EXPECT_EQ(entrada_pegarValor(d, e), 0) << d << " " << e;
            EXPECT_EQ(entrada_pegarBotaoPressionado(d, e), 'N') << d << " " << e;
        }
    }
    // Elements 5 and 6 are the wheel's notches and are never held once an update ends. 7 and 1000
    // read 'N' as well.
    for (unsigned e : {5u, 6u, 7u, 1000u})
        EXPECT_EQ(entrada_pegarBotaoPressionado(1, e), 'N') << e;
    // KeyCount is the first code past SFML's last key. It must read 'N' just like the largest
    // unsigned value.
    EXPECT_EQ(entrada_pegarBotaoPressionado(0, sf::Keyboard::KeyCount), 'N');
    EXPECT_EQ(entrada_pegarBotaoPressionado(0, 0xFFFFFFFFu), 'N');
}

// Builds a connection or disconnection event for SFML pad id pad.
sf::Event conexao(unsigned pad, bool conectado) {
    sf::Event e = evento(conectado ? sf::Event::JoystickConnected : sf::Event::JoystickDisconnected);
    e.joystickConnect.joystickId = pad;
    return e;
}
// Builds a move of one axis of SFML pad id pad to posicao, in SFML's -100 to 100.
sf::Event eixoMovido(unsigned pad, sf::Joystick::Axis eixo, float posicao) {
    sf::Event e = evento(sf::Event::JoystickMoved);
    e.joystickMove.joystickId = pad;
    e.joystickMove.axis = eixo;
    e.joystickMove.position = posicao;
    return e;
}

// The handlers already read the state an event brings: it is recorded when the event is handed in.
TEST_F(Entrada, HandedInJoystickMovesAndConnectionsStandForThePadsState) {
    using J = sf::Joystick;
    // Pad 1 as the module numbers it, counting from ENTRADA_JOYSTICK.
    const unsigned PAD = ENTRADA_JOYSTICK + 1;
    entrada_criarEventoDispositivos(gravador, "a");
    entrada_criarEventoEixo(gravador, "b");
    std::vector<char> conectadoLido;
    std::vector<int> valorLido;
    // Reads, from inside each handler, the state its own event set. This shows the state was
    // stored before the notification ran.
    acao = [&](unsigned) {
        const Chamada& c = chamadas.back();
        if (c.funcao == "a") conectadoLido.push_back(entrada_pegarDispositivoConectado(c.dispositivo));
        if (c.funcao == "b")
            valorLido.push_back(entrada_pegarValor(c.dispositivo, static_cast<unsigned>(c.elemento)));
    };

    entregar({conexao(1, true)});
    EXPECT_EQ(entrada_pegarDispositivoConectado(PAD), 'S');
    EXPECT_EQ(entrada_pegarDispositivoConectado(PAD - 1), 'N') << "only the pad handed in";
    EXPECT_EQ(conectadoLido, std::vector<char>{'S'});

    // SFML's -100 to 100, as -1000 to 1000; a claim beyond the travel is held at its end.
    struct Caso {
        J::Axis eixo;
        float posicao;
        int valor;
    } casos[] = {{J::X, 50, 500},   {J::X, -24.9f, -249},  {J::PovX, -100, -1000}, {J::V, 100, 1000},
                 {J::Y, 250, 1000}, {J::Z, -1e30f, -1000}, {J::R, NAN, 0}};
    // Positions scale by ten: 50 gives 500 and -24.9 gives -249. 250 and -1e30 are held at 1000
    // and -1000, and NaN reads 0.
    for (const Caso& c : casos) {
        entregar({eixoMovido(1, c.eixo, c.posicao)});
        EXPECT_EQ(entrada_pegarValor(PAD, c.eixo), c.valor) << c.eixo << " " << c.posicao;
        EXPECT_EQ(valorLido.back(), c.valor) << c.eixo << " " << c.posicao;
    }
    EXPECT_EQ(entrada_pegarValor(PAD, J::X), -249) << "the last move of each axis stands";
    // U was never moved and pad 0 was never connected, so both read 0.
    EXPECT_EQ(entrada_pegarValor(PAD, J::U), 0);
    EXPECT_EQ(entrada_pegarValor(PAD - 1, J::X), 0);

    // A pad that leaves holds nothing, and comes back centred with its buttons up.
    sf::Event botao = evento(sf::Event::JoystickButtonPressed);
    botao.joystickButton.joystickId = 1;
    botao.joystickButton.button = 4;
    entregar({botao});
    EXPECT_EQ(entrada_pegarBotaoPressionado(PAD, 4), 'S');
    // Disconnecting notifies the device subscribers, and their handler already reads 'N'.
    entregar({conexao(1, false)});
    EXPECT_EQ(conectadoLido.back(), 'N');
    // Checked first while disconnected, then after reconnecting. In both states button 4 is up and
    // every axis moved above reads 0.
    for (bool conectado : {false, true}) {
        if (conectado) entregar({conexao(1, true)});
        EXPECT_EQ(entrada_pegarDispositivoConectado(PAD), conectado ? 'S' : 'N');
        EXPECT_EQ(entrada_pegarBotaoPressionado(PAD, 4), 'N');
        for (const Caso& c : casos)
            EXPECT_EQ(entrada_pegarValor(PAD, c.eixo), 0) << conectado << " " << c.eixo;
    }

    // Pads and axes SFML does not number are left alone; a start forgets every pad handed in.
    entregar({conexao(J::Count, true), eixoMovido(J::Count, J::X, 100),
              eixoMovido(1, J::Axis(J::AxisCount), 100)});
    // J::Count is one past SFML's last pad id, so no device is connected for it.
    EXPECT_EQ(entrada_pegarDispositivoConectado(ENTRADA_JOYSTICK + J::Count), 'N');
    // Pad 1's X is set to 100 just before the restart, so the two checks after it show that the
    // start clears it.
    entregar({eixoMovido(1, J::X, 100)});
    entrada_iniciar('N', janela);
    EXPECT_EQ(entrada_pegarDispositivoConectado(PAD), 'N');
    EXPECT_EQ(entrada_pegarValor(PAD, J::X), 0);
}

TEST_F(Entrada, CloseRequestClosesTheWindowUnlessASubscriberRuns) {
    video_criarJanela();
    ASSERT_TRUE(janela->isOpen());
    // With a subscriber, the close request only notifies it and the window stays open.
    unsigned fechar = entrada_criarEventoFechar(gravador, "a");
    entregar({evento(sf::Event::Closed)});
    EXPECT_EQ(funcoes(), V{"a"});
    EXPECT_TRUE(janela->isOpen());

    // A handler may close it itself.
    acao = [](unsigned) { entrada_fechar(); };
    entregar({evento(sf::Event::Closed)});
    EXPECT_FALSE(janela->isOpen());
    acao = nullptr;

    // A subscription whose entity is gone does not hold the window open.
    video_criarJanela();
    unsigned outra = entidades_criarEntidade(modelo, 0, 0);
    entrada_destruirEventoFechar(fechar);
    entrada_criarEventoFechar(outra, "b");
    // The subscription outlives its entity. At the request it is skipped and counts as no
    // subscriber.
    entidades_destruirEntidade(outra);
    entregar({evento(sf::Event::Closed)});
    EXPECT_FALSE(janela->isOpen());

    // Nor does none at all.
    video_criarJanela();
    entrada_destruirEventoFechar(1);
    entregar({evento(sf::Event::Closed)});
    EXPECT_FALSE(janela->isOpen());
    // a was recorded only by the first two requests; the later requests reached no handler.
    EXPECT_EQ(funcoes(), (V{"a", "a"}));
}

// The end lets go of everything the module held: subscriptions, queued events and the state they set,
// the window, the pointer's body; nothing is handled or subscribed afterwards. A new engine starts it again.
TEST_F(Entrada, EndingTheModuleReleasesItsSubscriptionsAndBodyAndItStartsAgain) {
    video_criarJanela();
    ASSERT_TRUE(janela->isOpen());
    entrada_criarEventoPressionar(gravador, "a");
    entrada_criarEventoTexto(gravador, "b");
    entrada_criarEventoFechar(gravador, "c");
    ASSERT_EQ(entrada_pegarQuantidadeInscricoes(), 3u);
    entrada_adicionarEvento(tecla(sf::Event::KeyPressed, sf::Keyboard::Space)); // queued, and held

    // Finishing returns 1. After that, every entry point below answers 0, 'N' or nothing.
    EXPECT_EQ(entrada_finalizar(), 1);
    EXPECT_EQ(entrada_pegarQuantidadeInscricoes(), 0u);
    EXPECT_EQ(fisica_existeCorpo(1), 'N');
    EXPECT_EQ(engine_pegarIniciado(ENGINE_MODULO_ENTRADA), 'N');
    // The queued press was never applied and is dropped together with the module.
    EXPECT_EQ(entrada_pegarBotaoPressionado(ENTRADA_TECLADO, sf::Keyboard::Space), 'N');
    EXPECT_EQ(entrada_atualizar(), 0);
    EXPECT_EQ(entrada_adicionarEvento(tecla(sf::Event::KeyPressed, sf::Keyboard::Space)), 0);
    EXPECT_EQ(entrada_criarEventoPressionar(gravador, "a"), 0u);
    entrada_fechar(); // the program's window is not the module's any more
    EXPECT_TRUE(janela->isOpen());
    EXPECT_TRUE(chamadas.empty());
    // Closes the window directly, since the module no longer does it.
    janela->close();

    // Physics is finished and restarted under a fresh engine so that input can start again and
    // recreate body 1.
    fisica_finalizar();
    engine_iniciar(true);
    ASSERT_EQ(fisica_iniciar('N', 1000), 1);
    ASSERT_EQ(entrada_iniciar('N', janela), 1);
    EXPECT_EQ(fisica_existeCorpo(1), 'S');
    // The first subscription after the restart gets handle 1 again, and it is the only one
    // counted.
    EXPECT_EQ(entrada_criarEventoPressionar(2, "a"), 1u);
    EXPECT_EQ(entrada_pegarQuantidadeInscricoes(), 1u);
}

} // namespace
