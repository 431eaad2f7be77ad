// The audio module with the real physics and video modules, heard through OpenAL's WAV writer: lists
// started by configurations, the global volume, sounds placed from a body seen by a camera, and what
// happens to bad names, damaged members and lists destroyed while they play.
#include "modulo_teste.h"

#include "motor/fisica.h"
#include "motor/video.h"

#include <SFML/Audio/Listener.hpp>

#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

using Modulo = AudioTeste;

// Looks the list up by its handle each time, so a handle whose list was destroyed, never made or
// dropped at shutdown reads as Stopped instead of needing a null check in every test.
sf::SoundSource::Status estado(unsigned lista) {
    sf::Lista* l = AUDIO_pegarLista(lista);
    return l ? l->getStatus() : sf::SoundSource::Stopped;
}

// The list holds seconds 2 to 4 of the file, tones 2 and 3. The reference holds only tone 2. A
// configuration waits 2500 ms and then plays the list, which is set to volume 500.
TEST_F(Modulo, AConfigurationStartsTheListLaterAtTheListsVolume) {
    unsigned lista = audio_criarLista(), referencia = audio_criarLista();
    ASSERT_EQ(adicionar(lista, "contagem.wav", 2000, 4000), 0u);
    ASSERT_EQ(adicionar(referencia, "contagem.wav", 2000, 3000), 0u);
    ASSERT_EQ(escrever(AUDIO_LISTA_VOLUME, lista, 500), nullptr);
    unsigned config = audio_configurarLista();
    ASSERT_EQ(audio_config_passarTempo(config, 2500), nullptr);
    ASSERT_EQ(audio_config_reproduzir(config), nullptr);
    // The capture time at the moment of application. The first tone heard must begin 2500 ms after
    // it, within 100 ms.
    double aplicadaMs = agoraNaCaptura();
    ASSERT_NE(audio_aplicarConfigLista(config, lista), 0u);
    // At 2400 ms the configuration's 2500 ms wait has not run out, so the list must not have
    // started.
    rodar(2400);
    EXPECT_EQ(estado(lista), sf::SoundSource::Stopped) << "started before its time";
    EXPECT_EQ(audio_lista_pegarTocando(lista), 'N');
    bool tocou = false;
    // The list plays from about 2500 ms to 4500 ms, which ends before this run ends at 5100 ms.
    // The playing flag is therefore sampled at each step rather than read afterwards.
    rodar(2700, [&](double) { tocou = tocou || audio_lista_pegarTocando(lista) == 'S'; });
    EXPECT_TRUE(tocou);
    // The same seconds at the list's own volume, for comparison.
    audio_lista_reproduzir(referencia);
    rodar(1300);
    audio_finalizar();

    std::vector<Trecho> ouvidos = trechos(lerCaptura());
    std::string porque;
    // The 2000 ms silence allowance covers the pause between the list's end and the reference's
    // start.
    ASSERT_TRUE(conferir(ouvidos, {{tom(2), 1000}, {tom(3), 1000}, {tom(2), 1000}}, true, 40, 2000, &porque))
        << porque;
    EXPECT_NEAR(ouvidos[0].inicioMs, aplicadaMs + 2500, 100);
    // The first trecho is tone 2 at volume 500, and the third is the same tone at 1000. 500/1000
    // gives the expected amplitude ratio of 0.5.
    EXPECT_NEAR(ouvidos[0].rms / ouvidos[2].rms, 0.5, 0.03);
}

// Each case pairs a written volume with the value read back. 1500 is clamped to 1000 and -20 to 0,
// while 333 is kept. The listener's global volume is the read value over ten, so 333 gives 33.3.
TEST_F(Modulo, GlobalVolumeIsClampedAndHeardAndAnUnknownActionDoesNothing) {
    struct {
        long escrito, lido;
    } casos[] = {{1500, 1000}, {-20, 0}, {333, 333}, {1000, 1000}};
    for (auto& c : casos) {
        EXPECT_EQ(audio_mudarVolumeGlobal(static_cast<int>(c.escrito)), 0);
        EXPECT_EQ(audio_pegarVolumeGlobal(), c.lido) << c.escrito;
        EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), c.lido / 10.0f) << c.escrito;
        // The same volume written as an engine property must be clamped the same way when read
        // back through the engine.
        EXPECT_EQ(engine_propriedade_mudarValor(ENGINE_MODULO_AUDIO, AUDIO_MODELO_OUVINTE,
                                                AUDIO_OUVINTE_VOLUME, 0, c.escrito),
                  nullptr);
        EXPECT_EQ(engine_propriedade_pegarValor(ENGINE_MODULO_AUDIO, AUDIO_MODELO_OUVINTE,
                                                AUDIO_OUVINTE_VOLUME, 0, nullptr),
                  c.lido)
            << c.escrito;
    }

    // Tones 0, 1 and 2. Volume drops to 0 at 1500 ms and returns at 2500 ms, so the capture should
    // hold 1000 ms of tone 0, 500 ms of tone 1, 1000 ms of silence, then 500 ms of tone 2.
    unsigned lista = audio_criarLista();
    ASSERT_EQ(adicionar(lista, "contagem.wav", 0, 3000), 0u);
    ASSERT_EQ(audio_lista_reproduzir(lista), nullptr);
    rodar(1500); // halfway through the second tone: silence
    audio_mudarVolumeGlobal(-20);
    // Action 7 is not an action. The write must return no error, leave the list playing, and read
    // back as 0.
    EXPECT_EQ(escrever(AUDIO_LISTA_ACAO, lista, 7), nullptr);
    EXPECT_EQ(estado(lista), sf::SoundSource::Playing);
    EXPECT_EQ(ler(AUDIO_LISTA_ACAO, lista), 0);
    rodar(1000); // halfway through the third: full volume again
    audio_mudarVolumeGlobal(1500);
    rodar(800);
    audio_finalizar();

    std::vector<Trecho> ouvidos = trechos(lerCaptura());
    std::string porque;
    ASSERT_TRUE(conferir(ouvidos, {{tom(0), 1000}, {tom(1), 500}, {tom(2), 500}}, true, 80, 1100, &porque))
        << porque;
    // The silent gap is the 1000 ms spent at volume 0.
    EXPECT_NEAR(ouvidos[2].inicioMs - ouvidos[1].fimMs, 1000, 80);
}

// A camera follows body 2; the sound follows body 3, which passes from the left of the view to its right.
TEST_F(Modulo, ASoundFollowingABodyMovesWithTheBody) {
    // Bodies at the same height: body 2 at x 32000 carries the camera's reference, and body 3
    // starts 2000 units to its left.
    ASSERT_EQ(fisica_criarCorpo(2, 32000, 18000), 2u);
    ASSERT_EQ(fisica_criarCorpo(3, 30000, 18000), 3u);
    unsigned camera = video_criarCamera(), referencia = video_criarReferencia(2);
    for (auto mudar : {video_referencia_mudarMargemEsq, video_referencia_mudarMargemDir,
                       video_referencia_mudarMargemCim, video_referencia_mudarMargemBai})
        mudar(referencia, 100);
    video_camera_adicionarReferencia(camera, referencia);

    // The list follows body 3 with distance 2000. The second list follows nothing, so its X and Y
    // are taken as given relative to the listener.
    unsigned lista = audio_criarLista(), relativa = audio_criarLista();
    ASSERT_EQ(adicionar(lista, "contagem.wav", 0, 3000), 0u);
    ASSERT_EQ(escrever(AUDIO_LISTA_LOCAL, lista, 3), nullptr);
    ASSERT_EQ(escrever(AUDIO_LISTA_DISTANCIA, lista, 2000), nullptr);
    // Followed body 0: X and Y are the place relative to the listener.
    ASSERT_EQ(escrever(AUDIO_LISTA_X, relativa, -200), nullptr);
    ASSERT_EQ(escrever(AUDIO_LISTA_Y, relativa, 100), nullptr);

    // Runs at each step. The list's position must match what the video module computes for body
    // 3's current place at distance 2000, and the returned struct is released with free here. The
    // relative list must stay at (-200, 100, 0).
    auto conferirLugar = [&](double) {
        long x = engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_X, 3,
                                               nullptr);
        long y = engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_Y, 3,
                                               nullptr);
        _video_som* esperado = video_calcularAudio(x, y, 0, 2000, 'S');
        sf::Vector3f lugar = AUDIO_pegarLista(lista)->getPosition();
        EXPECT_EQ(lugar, sf::Vector3f(esperado->x, esperado->y, esperado->z));
        free(esperado);
        EXPECT_EQ(AUDIO_pegarLista(relativa)->getPosition(), sf::Vector3f(-200, 100, 0));
    };
    ASSERT_EQ(audio_lista_reproduzir(lista), nullptr);
    rodar(1500, conferirLugar);
    EXPECT_LT(AUDIO_pegarLista(lista)->getPosition().x, 0);
    // Moves body 3 from 2000 units left of the camera's body to 2000 units right of it.
    ASSERT_EQ(
        engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_X, 3, 34000),
        nullptr);
    rodar(1500, conferirLugar);
    EXPECT_GT(AUDIO_pegarLista(lista)->getPosition().x, 0);
    audio_finalizar();

    // Heard from the left first, then from the right.
    Captura captura = lerCaptura();
    std::vector<Trecho> ouvidos = trechos(captura);
    ASSERT_FALSE(ouvidos.empty());
    double inicio = ouvidos.front().inicioMs;
    // The windows skip the tone edges and the move at 1500 ms. Channel 0 is the left side of the
    // stereo capture, and the louder side must exceed the other by half again.
    double esquerda = captura.rms(inicio + 200, inicio + 1300, 0),
           direita = captura.rms(inicio + 200, inicio + 1300, 1);
    EXPECT_GT(esquerda, 1.5 * direita) << "left " << esquerda << ", right " << direita;
    esquerda = captura.rms(inicio + 1700, inicio + 2800, 0);
    direita = captura.rms(inicio + 1700, inicio + 2800, 1);
    EXPECT_GT(direita, 1.5 * esquerda) << "left " << esquerda << ", right " << direita;
}

// Each bad name is added twice. Each addition returns 0 and leaves the list empty, yet each log
// line must appear once. The damaged lines end in " - " because a reason follows.
TEST_F(Modulo, MissingOrUndecodableSoundsAreRefusedAndNamedOnce) {
    unsigned lista = audio_criarLista();
    struct {
        const char* nome;
        const char* linha;
    } casos[] = {
        {"nao-existe.ogg", "AUDIO - Som ausente do arquivo de recursos: nao-existe.ogg\n"},
        {"quebrado.ogg", "AUDIO - Som danificado no arquivo de recursos: quebrado.ogg - "},
        {"texto.wav", "AUDIO - Som danificado no arquivo de recursos: texto.wav - "},
        {"cortado.wav", "AUDIO - Som danificado no arquivo de recursos: cortado.wav - "},
    };
    // Logging is switched on only while standard error is captured, then off again.
    AUDIO.log = 'S';
    ::testing::internal::CaptureStderr();
    for (auto& c : casos)
        for (int vez = 0; vez < 2; vez++) {
            EXPECT_EQ(adicionar(lista, c.nome, 0, 0), 0u) << c.nome;
            EXPECT_EQ(AUDIO_pegarLista(lista)->quantidade, 0u) << c.nome;
        }
    std::string erros = ::testing::internal::GetCapturedStderr();
    AUDIO.log = 'N';
    for (auto& c : casos) {
        size_t p = erros.find(c.linha);
        EXPECT_NE(p, std::string::npos) << erros;
        EXPECT_EQ(erros.find(c.linha, p + 1), std::string::npos) << "named more than once:\n" << erros;
    }
    EXPECT_NE(erros.find("AUDIO - Erro: Som inexistente; Valor: " + std::to_string(lista) + "\n"),
              std::string::npos);
    EXPECT_NE(erros.find("AUDIO - Erro ao adicionar som; Valor: " + std::to_string(lista) + "\n"),
              std::string::npos);

    // After a sound that plays, a damaged one adds nothing: the list plays what it had, and only that.
    ASSERT_EQ(adicionar(lista, "contagem.wav", 0, 1000), 0u);
    EXPECT_EQ(adicionar(lista, "quebrado.ogg", 0, 0), 0u);
    EXPECT_EQ(AUDIO_pegarLista(lista)->quantidade, 1u);
    audio_lista_reproduzir(lista);
    rodar(1300);
    audio_finalizar();
    std::string porque;
    // The lower detection threshold of 0.005 and a zero gap allowance ensure nothing but tone 0 is
    // heard.
    EXPECT_TRUE(conferir(trechos(lerCaptura(), 0.005), {{tom(0), 1000}}, true, 40, 0, &porque)) << porque;
}

// The index of the first item and a failure are both 0: the query beside it tells them apart. A program's
// mistakes are refused on the error stream, once each; a sound the archive lacks or cannot play is named
// there by the module, as above.
TEST_F(Modulo, AddingAnItemSaysBesideItsResultWhetherItWasAdded) {
    // A null failure text is turned into "null" so it can be compared as a string with each case.
    unsigned lista = audio_criarLista();
    auto falha = [] {
        return std::string(audio_lista_pegarFalhaItem() ? audio_lista_pegarFalhaItem() : "null");
    };
    EXPECT_EQ(falha(), "null");
    struct {
        unsigned lista;
        const char* nome;
        const char* falha; // "null": added
    } casos[] = {
        {lista, "contagem.wav", "null"},
        {999, "contagem.wav", AUDIO_ITEM_LISTA_INVALIDA},
        {lista, nullptr, AUDIO_ITEM_SEM_NOME},
        {lista, "nao-existe.ogg", AUDIO_ITEM_AUSENTE},
        {lista, "quebrado.ogg", AUDIO_ITEM_DANIFICADO},
        {lista, "contagem.wav", "null"},
    };
    ::testing::internal::CaptureStderr();
    unsigned itens = 0;
    // Two passes over the cases. Successes return the running item count: 0 and 1 in the first
    // pass, 2 and 3 in the second. Every failure returns 0.
    for (int vez = 0; vez < 2; vez++)
        for (auto& c : casos) {
            // Compared by content, since c.falha and the literal need not share an address.
            bool adiciona = c.falha == std::string("null");
            EXPECT_EQ(adicionar(c.lista, c.nome, 0, 1000), adiciona ? itens : 0u) << c.nome;
            EXPECT_EQ(falha(), c.falha) << (c.nome ? c.nome : "no name") << " " << c.lista;
            if (adiciona) itens++;
        }
    EXPECT_EQ(audio_lista_pegarQuantidadeItens(lista), itens);
    audio_finalizar();
    // After shutdown, any addition fails with the no-module text.
    EXPECT_EQ(adicionar(lista, "contagem.wav", 0, 1000), 0u);
    EXPECT_EQ(falha(), AUDIO_ITEM_SEM_MODULO);
    std::string erros = ::testing::internal::GetCapturedStderr();
    // Each program mistake is written once, although each came up in both passes.
    for (const char* linha : {"AUDIO - audio_lista_adicionarItem com lista invalida\n",
                              "AUDIO - audio_lista_adicionarItem sem nome\n",
                              "AUDIO - audio_lista_adicionarItem antes de audio_iniciar\n"}) {
        size_t p = erros.find(linha);
        EXPECT_NE(p, std::string::npos) << linha << erros;
        EXPECT_EQ(erros.find(linha, p + 1), std::string::npos) << "said more than once:\n" << erros;
    }
}

// The empty list refuses -5 with the empty-list text rather than the bad-count text, so emptiness
// is checked first. -3 is refused and -2 accepted.
TEST_F(Modulo, JumpRulesAndActionsOnBadListsGiveTheirTexts) {
    unsigned vazia = audio_criarLista(), cheia = audio_criarLista();
    ASSERT_EQ(adicionar(cheia, "contagem.wav", 0, 1000), 0u);
    struct {
        unsigned lista, destino;
        long repeticoes;
        const char* erro;
    } casos[] = {
        {999, 0, -1, "Lista invalida"},
        {vazia, 0, -1, "Adicione um item antes de pular"},
        {vazia, 0, -5, "Adicione um item antes de pular"},
        {cheia, 0, -3, "Numero de pulos invalido"},
        {cheia, 0, -2, nullptr},
        {cheia, 99, 4, nullptr}, // the target is not checked: beyond the last item it ends the list
    };
    for (auto& c : casos) {
        const char* erro = audio_lista_pularPara(c.lista, c.destino, c.repeticoes);
        EXPECT_STREQ(erro, c.erro) << c.lista << " " << c.repeticoes;
    }
    for (auto acao : {audio_lista_reproduzir, audio_lista_pausar, audio_lista_parar})
        EXPECT_STREQ(acao(999), "Lista invalida");
    EXPECT_EQ(audio_lista_pegarQuantidadeItens(vazia), 0u);
    EXPECT_EQ(audio_lista_pegarQuantidadeItens(cheia), 1u);
    EXPECT_EQ(audio_lista_pegarQuantidadeItens(999), 0u);
    EXPECT_EQ(audio_lista_pegarTocando(999), 'N');
    // Destroying an unknown handle is not reported as an error, and applying a configuration to
    // one gives application handle 0.
    EXPECT_EQ(audio_destruirLista(999), nullptr);
    EXPECT_EQ(audio_aplicarConfigLista(audio_configurarLista(), 999), 0u);
}

// Three lists each loop a one-second window for ever: seconds 0, 3 and 6 of the file. Each keeps a
// streaming thread alive until destroyed or shut down.
TEST_F(Modulo, DestroyingPlayingListsAndShuttingDownStopEveryThread) {
    unsigned listas[3];
    for (int i = 0; i < 3; i++) {
        listas[i] = audio_criarLista();
        ASSERT_EQ(adicionar(listas[i], "contagem.wav", 3000 * i, 3000 * i + 1000), 0u);
        ASSERT_EQ(audio_lista_pularPara(listas[i], 0, AUDIO_PULAR_SEMPRE), nullptr);
        ASSERT_EQ(audio_lista_reproduzir(listas[i]), nullptr);
    }
    rodar(1500);
    EXPECT_GE(contarTarefas(), tarefasAntes + 3); // a streaming thread each, at least

    auto antes = Relogio::now();
    EXPECT_EQ(audio_destruirLista(listas[0]), nullptr);
    // Destroying a playing list must return within 0.3 s and leave the other lists playing.
    EXPECT_LT(std::chrono::duration<double>(Relogio::now() - antes).count(), 0.3);
    EXPECT_EQ(AUDIO_pegarLista(listas[0]), nullptr);
    rodar(300);
    EXPECT_EQ(estado(listas[1]), sf::SoundSource::Playing);

    antes = Relogio::now();
    // Shutdown returns 1, must finish within 0.5 s, and must leave the thread count where the
    // fixture found it.
    EXPECT_EQ(audio_finalizar(), 1);
    EXPECT_LT(std::chrono::duration<double>(Relogio::now() - antes).count(), 0.5);
    EXPECT_EQ(AUDIO_pegarLista(listas[1]), nullptr);
    EXPECT_EQ(contarTarefas(), tarefasAntes) << "threads left running";
}

// A configuration must never write into a destroyed list, nor into the next list given its handle:
// those started through the module and those the game starts straight through the engine.
TEST_F(Modulo, DestroyingAListCancelsTheConfigurationsDrivingIt) {
    unsigned lista = audio_criarLista();
    ASSERT_EQ(adicionar(lista, "contagem.wav", 0, 1000), 0u);
    // One configuration plays after 300 ms and the other lowers the volume to 100 after 300 ms.
    // One is applied through the module, the other straight through the engine on the module's
    // clock.
    unsigned tocar = audio_configurarLista(), baixar = audio_configurarLista();
    audio_config_passarTempo(tocar, 300);
    audio_config_reproduzir(tocar);
    audio_config_passarTempo(baixar, 300);
    audio_config_mudarVolume(baixar, 100);
    unsigned pelaLista = audio_aplicarConfigLista(tocar, lista);
    unsigned peloJogo =
        engine_config_aplicar(ENGINE_MODULO_AUDIO, AUDIO_MODELO_LISTA, baixar, lista, AUDIO.relogio);
    ASSERT_NE(pelaLista, 0u);
    ASSERT_NE(peloJogo, 0u);

    // Cancelled through the module, an application is also forgotten by its list.
    unsigned cancelada = audio_aplicarConfigLista(tocar, lista);
    EXPECT_EQ(audio_cancelarConfigLista(cancelada), nullptr);
    EXPECT_EQ(engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_AUDIO, AUDIO_pegarLista(lista)->configuracoes),
              1u);

    EXPECT_EQ(audio_destruirLista(lista), nullptr);
    // After destruction, both remaining applications report position 0.
    for (unsigned a : {pelaLista, peloJogo})
        EXPECT_EQ(engine_configAplicada_pegarPosicao(ENGINE_MODULO_AUDIO, AUDIO_MODELO_LISTA, a), 0u);
    unsigned nova = audio_criarLista();
    ASSERT_EQ(nova, lista); // the handle is handed out again
    ASSERT_EQ(adicionar(nova, "contagem.wav", 0, 1000), 0u);
    // The new list reuses the handle. 600 ms is past both 300 ms waits, so staying stopped at
    // volume 1000 shows neither configuration reached it.
    rodar(600);
    EXPECT_EQ(estado(nova), sf::SoundSource::Stopped);
    EXPECT_EQ(ler(AUDIO_LISTA_VOLUME, nova), 1000);
}

} // namespace
