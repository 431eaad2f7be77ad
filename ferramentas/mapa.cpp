// Level map: builds level 0 through the game's own start-up and writes one picture of the whole level,
// every tile at its place with every collision figure of every body outlined over it, so that art and
// terrain can be compared at a glance.
//   mapa [saida.png]      (with an X display; the level comes from the build folder's recursos.dad)
#include "ferramentas/argumentos.h"
#include "fisica/fisica_interno.h"
#include "motor/engine.h"
#include "principal/principal.h"
#include "video/video_interno.h"

#include <SFML/Graphics.hpp>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

const float ESCALA = 0.5f; // map pixels per world pixel

struct _mapa_corpo {
    float x, y, escalaX, escalaY; // world pixels and scale factors
};

_mapa_corpo MAPA_corpo(unsigned entidade) {
    auto ler = [&](unsigned p) {
        return engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, p, entidade, nullptr);
    };
    return {ler(FISICA_CORPO_X) / 10.0f, ler(FISICA_CORPO_Y) / 10.0f, ler(FISICA_CORPO_ESCALA_X) / 1000.0f,
            ler(FISICA_CORPO_ESCALA_Y) / 1000.0f};
}

// Every animation that follows a body, drawn where the game draws it, lowest layer first.
void MAPA_desenharTiles(sf::RenderTexture& mapa) {
    std::map<unsigned long, sf::Texture> texturas;
    std::multimap<unsigned long, _video_impressao*> porCamada;
    unsigned quantidade = engine_vetorPersistente_pegarTamanho(ENGINE_MODULO_VIDEO, VIDEO.impressoes);
    for (unsigned h = 1; h <= quantidade; h++) {
        auto* i = static_cast<_video_impressao*>(
            engine_vetorPersistente_pegarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.impressoes, h));
        if (i && i->tipo == VIDEO_TIPO_ANIMACAO && i->entidade) porCamada.insert({i->camada, i});
    }
    for (auto& [camada, i] : porCamada) {
        auto* animacao = static_cast<_video_animacao*>(i->registro);
        auto* textura = static_cast<_video_textura*>(
            engine_vetorPersistente_pegarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.texturas, animacao->textura));
        sf::Texture* doJogo = textura ? VIDEO_textura_pegarGPU(textura) : nullptr;
        if (!doJogo) continue;
        // A copy of the game's texture, smoothed and mipmapped for the map's small scale.
        sf::Texture& gpu = texturas[animacao->textura];
        if (gpu.getSize().x == 0) {
            gpu = *doJogo;
            gpu.setSmooth(true);
            gpu.generateMipmap();
        }
        _mapa_corpo corpo = MAPA_corpo(static_cast<unsigned>(i->entidade));
        sf::Sprite sprite(gpu);
        sf::Vector2u tamanho = gpu.getSize();
        sprite.setPosition((corpo.x + i->x / 10.0f * corpo.escalaX) * ESCALA,
                           (corpo.y + i->y / 10.0f * corpo.escalaY) * ESCALA);
        sprite.setScale(i->largura / 10.0f * corpo.escalaX / tamanho.x * ESCALA,
                        i->altura / 10.0f * corpo.escalaY / tamanho.y * ESCALA);
        mapa.draw(sprite);
    }
}

// The outline of every figure of every body, found by probing each convex shape in many directions.
void MAPA_desenharFiguras(sf::RenderTexture& mapa) {
    for (unsigned entidade = 1; entidade < 4096; entidade++) {
        _fisica_corpo* corpo = fisica_corpo(entidade);
        if (!corpo) continue;
        sf::Color cor = entidade == 2   ? sf::Color::Yellow
                        : entidade <= 4 ? sf::Color::Cyan
                                        : sf::Color::Magenta;
        for (int filho = 0; filho < corpo->forma->getNumChildShapes(); filho++) {
            auto* forma = static_cast<const btConvexShape*>(corpo->forma->getChildShape(filho));
            btTransform t = corpo->rigido->getWorldTransform() * corpo->forma->getChildTransform(filho);
            sf::VertexArray contorno(sf::LineStrip);
            for (int k = 0; k <= 64; k++) {
                double angulo = 2 * M_PI * (k % 64) / 64 + 0.01;
                btVector3 v =
                    t * forma->localGetSupportingVertexWithoutMargin(btVector3(cos(angulo), sin(angulo), 0));
                contorno.append(sf::Vertex(sf::Vector2f(v.x() * ESCALA, v.y() * ESCALA), cor));
            }
            mapa.draw(contorno);
        }
    }
}

// SFML picks the format by extension and knows these.
bool MAPA_formatoConhecido(const std::string& caminho) {
    std::string extensao = std::filesystem::path(caminho).extension().string();
    for (char& c : extensao)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return extensao == ".png" || extensao == ".bmp" || extensao == ".tga" || extensao == ".jpg";
}

// Why the picture cannot be written there, asked of the system before the level is built; null if it can.
const char* MAPA_porQueNaoGrava(const std::string& caminho) {
    std::error_code erro;
    bool existia = std::filesystem::exists(caminho, erro);
    FILE* teste = fopen(caminho.c_str(), "ab");
    if (!teste) return strerror(errno);
    fclose(teste);
    if (!existia) std::filesystem::remove(caminho, erro);
    return nullptr;
}

} // namespace

static const char* const MAPA_USO =
    "uso: mapa [saida.png|.bmp|.tga|.jpg]   (padrao: mapa_nivel.png ao lado de recursos.dad)\n";

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && !MAPA_formatoConhecido(argv[1]))) return ferramentas_usar(MAPA_USO);
    // A path given is named from where the user stands; the default goes beside the level's archive.
    std::error_code semPasta;
    std::string saida = argc > 1 ? std::filesystem::absolute(argv[1], semPasta).string() : "";
    ferramentas_irParaPastaDoJogo();
    if (saida.empty()) saida = std::filesystem::absolute("mapa_nivel.png", semPasta).string();
    if (const char* motivo = MAPA_porQueNaoGrava(saida)) {
        fprintf(stderr, "mapa: nao e possivel gravar %s: %s\n", saida.c_str(), motivo);
        return 1;
    }
    if (!principal_verificarTela()) return 1;
    sf::RenderWindow janela;
    _principal_opcoes opcoes = {'N', 'N', 'N', 'N', 'N', 'N', nullptr, nullptr};
    if (!principal_iniciar(&opcoes, &janela)) {
        fprintf(stderr, "mapa: o jogo nao pode iniciar\n");
        principal_finalizar(false);
        return 1;
    }
    janela.close();

    sf::RenderTexture mapa;
    bool ok = mapa.create(static_cast<unsigned>(2800 * ESCALA), static_cast<unsigned>(2000 * ESCALA));
    if (!ok)
        fprintf(stderr, "mapa: a placa de video recusou uma imagem de %.0f x %.0f\n", 2800 * ESCALA,
                2000 * ESCALA);
    if (ok) {
        mapa.clear(sf::Color(20, 20, 28));
        MAPA_desenharTiles(mapa);
        MAPA_desenharFiguras(mapa);
        mapa.display();
        ok = mapa.getTexture().copyToImage().saveToFile(saida);
        if (!ok) fprintf(stderr, "mapa: falha ao gravar %s\n", saida.c_str());
    }
    principal_finalizar(true);
    if (ok) printf("%s\n", saida.c_str());
    return ok ? 0 : 1;
}
