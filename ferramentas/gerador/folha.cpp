// The review sheet. Its upper part lays the tiles and objects the way the level lays them, at half the
// world's scale, with the terrain's collision outlines over them (yellow), the fans' areas (cyan) and
// the ends (magenta): what the player sees should be what the character stands on. Below it, every
// picture with its name and size. The tile map and terrain are the level's own tables.
#include "gerador.h"

#include "conteudo/level_0_mapa.h"

#include <sstream>

namespace gerador {

namespace {

// Every world coordinate is multiplied by this, so a 70-pixel tile column becomes 35 sheet pixels;
// tile and object pictures are additionally scaled by 0.1 before use.
const float ESCALA = 0.5f; // sheet pixels per world pixel

// One picture placed in the level; its negated offset, scaled, becomes the pivot inside the
// picture, and `camada` selects which drawing pass in nivel paints it.
struct Objeto {
    const char* imagem;
    float x, y;   // world pixels of the body
    float ox, oy; // picture offset from the body, world pixels
    float angulo; // degrees
    int camada;
};

// Each trampoline anchor expands into six pieces and each bridge anchor into two halves at fixed
// offsets. The two half springs differ by 180 degrees, so they mirror each other. Layer 9000
// pieces are drawn behind the 10000 tile layer, and 13000 and 14000 pieces over it.
std::vector<Objeto> objetos() {
    std::vector<Objeto> v;
    for (Ponto t : {Ponto{735, 1708}, Ponto{1470, 1218}}) {
        v.push_back({"trampolim.png", t.x, t.y, 0, 0, 0, 14000});
        v.push_back({"meia mola.png", t.x + 35, t.y + 41.2f, -2.5f, -2.5f, -8.2f, 9000});
        v.push_back({"meia mola.png", t.x + 35, t.y + 21.2f, -2.5f, -2.5f, 171.8f, 9000});
        v.push_back({"mola.png", t.x + 17.7f, t.y + 33.7f, -2.5f, -2.5f, 8.2f, 13000});
        v.push_back({"mola.png", t.x + 17.7f, t.y + 33.7f, -2.5f, -2.5f, -8.2f, 9000});
        v.push_back({"mola.png", t.x + 17.7f, t.y + 23.7f, -2.5f, -2.5f, 8.2f, 13000});
    }
    for (Ponto p : {Ponto{1050, 840}, Ponto{350, 1540}}) {
        v.push_back({"ponte.png", p.x + 10, p.y + 10, -10, -10, 0, 11000});
        // This half's offset of -60 puts its pivot 30 sheet pixels into the picture, so it turns
        // about its inner end rather than its left edge.
        v.push_back({"ponte.png", p.x + 130, p.y + 10, -60, -10, 0, 11000});
    }
    v.push_back({"ventilador.png", 800.7f, 1225, 0, 0, 0, 16000});
    v.push_back({"ventilador.png", 1460.7f, 630, 0, 0, 0, 16000});
    v.push_back({"ventilador 2.png", 630, 525, 0, 0, 0, 16000});
    v.push_back({"ventilador 2.png", 280, 1470, 0, 0, 0, 16000});
    return v;
}

// Enlarging samples the nearest source pixel, clamped to the last row and column: with escala
// 2.07, x = 10 reads column 4. Shrinking sizes the result by rounding, never below 1x1, and leaves
// the resampling to colar's scale argument.
Tela reduzir(const Tela& t, float escala) {
    if (escala > 1) {
        Tela r((int)(t.largura() * escala), (int)(t.altura() * escala));
        for (int y = 0; y < r.altura(); y++)
            for (int x = 0; x < r.largura(); x++)
                r.definir(x, y,
                          t.pegar(std::min(t.largura() - 1, (int)(x / escala)),
                                  std::min(t.altura() - 1, (int)(y / escala))));
        return r;
    }
    Tela r(std::max(1, (int)std::lround(t.largura() * escala)),
           std::max(1, (int)std::lround(t.altura() * escala)));
    r.colar(t, 0, 0, escala);
    return r;
}

// Pastes `fonte` (already at sheet scale) so that its point (pivoX, pivoY) lands on (ax, ay), turned by
// `angulo` degrees about that point; bilinear sampling.
void colarGirado(Tela& destino, const Tela& fonte, float ax, float ay, float pivoX, float pivoY,
                 float angulo) {
    // Searching within the picture's diagonal plus 2 of the anchor reaches every picture pixel at
    // any angle, provided the pivot lies inside the picture.
    float r = std::hypot((float)fonte.largura(), (float)fonte.altura()) + 2;
    for (int y = (int)(ay - r); y <= (int)(ay + r); y++)
        for (int x = (int)(ax - r); x <= (int)(ax + r); x++) {
            if (x < 0 || y < 0 || x >= destino.largura() || y >= destino.altura()) continue;
            Ponto q = girar(x + 0.5f, y + 0.5f, ax, ay, angulo);
            // Subtracting 0.5 turns the rotated pixel centre into bilinear coordinates, where
            // integer values fall on source pixel centres.
            float sx = q.x - ax + pivoX - 0.5f, sy = q.y - ay + pivoY - 0.5f;
            int ix = (int)std::floor(sx), iy = (int)std::floor(sy);
            float fx = sx - ix, fy = sy - iy;
            Cor soma{};
            float peso = 0;
            for (int j = 0; j < 2; j++)
                for (int i = 0; i < 2; i++) {
                    int px = ix + i, py = iy + j;
                    float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
                    peso += w;
                    // Taps outside the picture add weight but no alpha, so the alpha fades to zero
                    // across the picture's border.
                    if (px < 0 || py < 0 || px >= fonte.largura() || py >= fonte.altura()) continue;
                    Cor c = fonte.pegar(px, py);
                    // Colour is weighted by alpha and later divided by the summed alpha, so
                    // transparent neighbours do not darken the edge colour.
                    soma.r += c.r * c.a * w, soma.g += c.g * c.a * w, soma.b += c.b * c.a * w,
                        soma.a += c.a * w;
                }
            // This skips fully transparent results and also avoids dividing by a zero alpha.
            if (soma.a <= 0.001f) continue;
            destino.pintar(x, y, Cor{soma.r / soma.a, soma.g / soma.a, soma.b / soma.a, soma.a / peso});
        }
}

void contornoPoligono(Tela& t, const std::vector<Ponto>& p, Cor c) {
    for (size_t i = 0; i < p.size(); i++) {
        const Ponto& a = p[i];
        // The modulo joins the last point back to the first, closing the outline.
        const Ponto& b = p[(i + 1) % p.size()];
        t.linha(a.x, a.y, b.x, b.y, 1.4f, c);
    }
}

std::vector<Ponto> retangulo(float x, float y, float w, float h) {
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

Tela nivel(const std::map<std::string, Tela>& figuras) {
    // 38 by 28 columns of 70 world pixels give a 1330 x 980 sheet area.
    const int largura = (int)(38 * 70 * ESCALA), altura = (int)(28 * 70 * ESCALA);
    Tela t(largura, altura);
    t.colar(reduzir(figuras.at("fundo.png"), 2.07f), 0, 0);
    std::map<std::string, Tela> blocos;
    for (const std::string& n : NOMES_BLOCOS)
        blocos.emplace(n, reduzir(figuras.at(n + ".png"), 0.1f * ESCALA));
    std::map<std::string, Tela> pequenas;
    for (const Objeto& o : objetos())
        if (!pequenas.count(o.imagem))
            pequenas.emplace(o.imagem, reduzir(figuras.at(o.imagem), 0.1f * ESCALA));

    // `colunas` holds comma-separated "range name" entries with 1-based columns. For example, "3-5
    // SMM" pastes SMM at x = 70, 105 and 140, and a row with y 16000 lands at 800.
    auto camadaDeBlocos = [&](int camada) {
        for (unsigned i = 0; i < CONTEUDO_QUANTIDADE_LINHAS_TILES; i++) {
            const _conteudo_linhaTiles& l = CONTEUDO_LINHAS_TILES[i];
            if (l.camada != camada) continue;
            std::stringstream ss(l.colunas);
            std::string parte;
            while (std::getline(ss, parte, ',')) {
                std::stringstream ps(parte);
                std::string faixa, nome;
                ps >> faixa >> nome;
                // stoi throws if an entry does not start with a number.
                int a = std::stoi(faixa), b = a;
                size_t traco = faixa.find('-');
                if (traco != std::string::npos) b = std::stoi(faixa.substr(traco + 1));
                for (int k = a; k <= b; k++)
                    t.colar(blocos.at(nome), (int)std::lround((k - 1) * 70 * ESCALA),
                            (int)std::lround(l.y / 10.0f * ESCALA));
            }
        }
    };
    auto camadaDeObjetos = [&](int camada) {
        for (const Objeto& o : objetos()) {
            if (o.camada != camada) continue;
            const Tela& f = pequenas.at(o.imagem);
            // Among the pictures placed here, only the fans start with 'v'. The square crop keeps
            // the top frame of the strip.
            if (o.imagem[0] == 'v') {
                // Fans: only their first frame.
                Tela q = f.recorte(0, 0, f.largura(), f.largura());
                colarGirado(t, q, o.x * ESCALA, o.y * ESCALA, -o.ox * ESCALA, -o.oy * ESCALA, o.angulo);
            } else {
                colarGirado(t, f, o.x * ESCALA, o.y * ESCALA, -o.ox * ESCALA, -o.oy * ESCALA, o.angulo);
            }
        }
    };
    // The passes run in painter's order: back wall, low objects, terrain tiles, raised objects,
    // the character, then the fans over everything.
    camadaDeBlocos(5000);
    camadaDeObjetos(9000);
    camadaDeBlocos(10000);
    camadaDeObjetos(11000);
    camadaDeObjetos(13000);
    camadaDeObjetos(14000);
    // The character where the player starts, at full size.
    Tela rover = reduzir(figuras.at("personagem.png").recorte(0, 0, CELULA_L, CELULA_A), ESCALA);
    // The character's first cell is centred on world point (700, 1600).
    t.colar(rover, (int)((700 - CELULA_L / 2.0f) * ESCALA), (int)((1600 - CELULA_A / 2.0f) * ESCALA));
    camadaDeObjetos(16000);

    // Terrain values are divided by 100 before scaling, so 70000 lands at 350 sheet pixels.
    const float k = ESCALA / 100;
    for (unsigned i = 0; i < CONTEUDO_QUANTIDADE_TERRENO; i++) {
        const _conteudo_terreno& terreno = CONTEUDO_TERRENO[i];
        const long* v = terreno.valores;
        std::vector<Ponto> contorno;
        for (int j = 0; j < terreno.pontos; j++)
            contorno.push_back(Ponto{v[2 * j] * k, v[2 * j + 1] * k});
        // An entry with zero points stores a rectangle as width, height, x, y in its first four
        // values.
        if (terreno.pontos == 0) contorno = retangulo(v[2] * k, v[3] * k, v[0] * k, v[1] * k);
        contornoPoligono(t, contorno, hex("#ffe14d", 0.8f));
    }
    // Fan areas: 140 x 90 world pixels, 50 (blowing right) or 20 (blowing left) pixels in from the fan.
    const float ventiladores[][3] = {{800.7f, 1225, -1}, {1460.7f, 630, -1}, {630, 525, 1}, {280, 1470, 1}};
    // The third column is the blowing direction: a fan at 630 facing 1 gives a left edge of 680
    // world pixels, while one at 800.7 facing -1 gives 820.7. Each area also starts 20 pixels
    // above the fan's y.
    for (auto& v : ventiladores)
        contornoPoligono(
            t, retangulo((v[0] + v[2] * 15 + 35) * ESCALA, (v[1] - 20) * ESCALA, 140 * ESCALA, 90 * ESCALA),
            hex("#5fe0e6", 0.9f));
    // Each end zone is a 140 x 7 world-pixel strip at its point, outlined in magenta.
    for (auto& f : {Ponto{1540, 490}, Ponto{350, 1800}})
        contornoPoligono(t, retangulo(f.x * ESCALA, f.y * ESCALA, 140 * ESCALA, 7 * ESCALA),
                         hex("#ff5fd0", 0.9f));
    return t;
}

// The 8-pixel checkerboard under each thumbnail makes its transparent parts visible.
void xadrez(Tela& t, int x0, int y0, int w, int h) {
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            t.pintar(x0 + x, y0 + y, ((x / 8 + y / 8) % 2) ? hex("#3a3a44") : hex("#4a4a56"));
}

} // namespace

Tela desenharFolhaDeContato(const std::map<std::string, Tela>& figuras) {
    Tela lv = nivel(figuras);
    const int largura = lv.largura() + 40;
    // Thumbnails with their scale on the sheet.
    std::vector<std::pair<std::string, float>> itens = {
        {"personagem.png", 0.55f},   {"fundo.png", 0.5f},     {"logo.png", 0.5f},
        {"fim1.png", 0.5f},          {"fim2.png", 0.5f},      {"kawaii donut.png", 0.4f},
        {"caixa de texto.png", 1},   {"botao solto.png", 2},  {"botao pressionado.png", 2},
        {"branco.png", 1},           {"trampolim.png", 0.3f}, {"mola.png", 0.4f},
        {"meia mola.png", 0.4f},     {"ponte.png", 0.3f},     {"ventilador.png", 0.06f},
        {"ventilador 2.png", 0.06f}, {"relogio.png", 0.25f},
    };
    for (const std::string& n : NOMES_BLOCOS)
        itens.push_back({n + ".png", 0.16f});

    // Flow layout: left to right, wrapping.
    struct Lugar {
        int x, y;
    };
    std::vector<Lugar> lugares;
    int x = 20, y = lv.altura() + 40, alturaLinha = 0;
    std::vector<Tela> miniaturas;
    for (auto& it : itens) {
        miniaturas.push_back(reduzir(figuras.at(it.first), it.second));
        const Tela& m = miniaturas.back();
        // A cell is as wide as its thumbnail or its estimated label width (12 pixels per character
        // plus 4). The extra 44 of height holds the two label lines drawn at +6 and +24.
        int w = std::max(m.largura(), (int)it.first.size() * 12 + 4), h = m.altura() + 44;
        // When an item would pass the right margin, the layout starts a new row, 16 pixels below
        // the tallest cell of the previous one.
        if (x + w > largura - 20) {
            x = 20;
            y += alturaLinha + 16;
            alturaLinha = 0;
        }
        lugares.push_back({x, y});
        x += w + 24;
        alturaLinha = std::max(alturaLinha, h);
    }
    // The height is known only after the layout, once the last row's tallest cell is known; the
    // extra 60 leaves room for the credit line.
    Tela folha(largura, y + alturaLinha + 60);
    folha.limpar(hex("#23232b"));
    folha.colar(lv, 20, 20);
    for (size_t i = 0; i < itens.size(); i++) {
        const Tela& m = miniaturas[i];
        xadrez(folha, lugares[i].x, lugares[i].y, m.largura(), m.altura());
        folha.colar(m, lugares[i].x, lugares[i].y);
        const Tela& original = figuras.at(itens[i].first);
        escreverPequeno(folha, itens[i].first, lugares[i].x, lugares[i].y + m.altura() + 6, 2,
                        hex("#f0f0f0"));
        escreverPequeno(folha, std::to_string(original.largura()) + "x" + std::to_string(original.altura()),
                        lugares[i].x, lugares[i].y + m.altura() + 24, 2, hex("#9aa1bd"));
    }
    // The credit line sits 36 pixels above the bottom, inside the margin added when the sheet was
    // created.
    escreverPequeno(folha, "PUMPKIN.OTF: COMIC NEUE BOLD (SIL OFL 1.1)", 20, folha.altura() - 36, 2,
                    hex("#f0f0f0"));
    return folha;
}

} // namespace gerador
