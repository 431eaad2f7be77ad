// The review sheet. Its upper part lays the tiles and objects the way the level lays them, at half the
// world's scale, with the terrain's collision outlines over them (yellow), the fans' areas (cyan) and
// the ends (magenta): what the player sees should be what the character stands on. Below it, every
// picture with its name and size. The level's tables are repeated here for that purpose only.
#include "gerador.h"

#include <sstream>

namespace gerador {

namespace {

const float ESCALA = 0.5f; // sheet pixels per world pixel

struct Linha {
    int camada, y;
    const char* colunas;
};

const Linha MAPA[] = {
    {10000, 0, "15 CSL"},
    {10000, 700, "15 CMM, 16 CSL"},
    {10000, 1400, "15-16 CMM, 17 CSL"},
    {10000, 2100, "7-17 CMM, 18 CSL"},
    {10000, 2800, "7-18 CMM, 19 CSL"},
    {10000, 3500, "7-19 CMM"},
    {10000, 4200, "7-20 CMM"},
    {10000, 4900, "7-9 SMM, 10 SHBR"},
    {10000, 5600, "7-9 SMM, 10 SHTR, 23 CSL"},
    {10000, 6300, "7-10 SMM, 13 SSL, 20 SSR, 24 CSL"},
    {10000, 7000, "7-10 SMM, 13 SSL2, 14 SSL, 19 SSR, 20 SSR2, 23-24 CMM, 25 CSL"},
    {10000, 7700, "7-10 SMM, 13 SMM, 14 SSL2, 15 SSL, 18 SSR, 19 SSR2, 20 SMM, 23-25 CMM, 26 CSL"},
    {10000, 8400, "6-10 SMM, 13 SHBL, 14 SHBM, 15 SHBR, 18 SHBL, 19 SHBM, 20 SHBR, 23-26 CMM, 27 CSL"},
    {10000, 9100, "5-9 SMM, 10 SSBL, 23-27 CMM, 28 CSL"},
    {10000, 9800, "4-8 SMM, 9 SSBL, 16 SSR, 17 SSL, 23-28 CMM, 29 CSL"},
    {10000, 10500, "3-7 SMM, 8 SSBL, 16 SHBL, 17 SHBR, 23-29 CMM, 30 CSL"},
    {10000, 11200, "2-6 SMM, 7 SSBL, 14 SSR, 15 SSL, 18 SSR, 19 SSL, 23-30 CMM, 31 CSL"},
    {10000, 11900,
     "1-5 SMM, 6 SSBL, 14 SHBL, 15 SSL2, 16 SSL, 18 SSR2, 19 SSL2, 20 SSL, 23-27 SMM, 28-31 CMM, 32 CSL"},
    {10000, 12600, "1-5 SMM, 15 SHBL, 16 SHBR, 18-19 SMM, 20 SSL2, 21-22 STM, 23-27 SMM, 28-32 CMM, 33 CSL"},
    {10000, 13300, "1-5 SMM, 6 SHTH, 7 SHTM, 18-27 SMM, 28-33 CMM, 34 CSL"},
    {10000, 14000, "1-4 SMM, 17 SSR, 18-27 SMM, 28-34 CMM, 35 CSL"},
    {10000, 14700, "1-4 SMM, 16 SSR, 17 SSR2, 18-27 SMM, 28-35 CMM, 36 CSL"},
    {10000, 15400, "1-4 SMM, 5 STR, 8 SSL, 15 SSR, 16 SSR2, 17-19 SMM, 29-36 CMM, 37 CSL"},
    {10000, 16100, "1-4 SHBM, 5 SHBR, 8 SSL2, 9 SSL, 14 SSR, 15 SSR2, 16-19 SMM, 30-37 CMM, 38 CSL"},
    {10000, 16800, "8 SMM, 9 SSL2, 10 SSL, 13 SSR, 14 SSR2, 15-19 SMM, 30-38 CMM"},
    {10000, 17500, "8-9 SMM, 10 SSL2, 11-12 STM, 13 SSR2, 14-19 SMM, 31-38 CMM"},
    {10000, 18200, "8-18 SMM, 31-38 CMM"},
    {10000, 18900, "8 SHBL, 9-17 SHBM, 32-38 CMM"},
    {5000, 3500, "20 SFSL"},
    {5000, 4200, "21 SFSL"},
    {5000, 4900, "10-21 SFMM, 22 SFSL"},
    {5000, 5600, "10-22 SFMM"},
    {5000, 6300, "11-23 SFMM"},
    {5000, 7000, "11-12 SFMM, 14-19 SFMM, 21-22 SFMM"},
    {5000, 7700, "11-12 SFMM, 15-18 SFMM, 21-22 SFMM"},
    {5000, 8400, "11-22 SFMM"},
    {5000, 9100, "10-22 SFMM"},
    {5000, 9800, "9-22 SFMM"},
    {5000, 10500, "8-22 SFMM"},
    {5000, 11200, "7-22 SFMM"},
    {5000, 11900, "6-14 SFMM, 16-17 SFMM, 20-22 SFMM"},
    {5000, 12600, "6-17 SFMM"},
    {5000, 13300, "6-17 SFMM"},
    {5000, 14000, "5-17 SFMM"},
    {5000, 14700, "5-16 SFMM"},
    {5000, 15400, "8-15 SFMM"},
    {5000, 16100, "9-14 SFMM"},
    {5000, 16800, "10-13 SFMM"},
};

// Terrain in the level's shape units (a hundredth of a world pixel): polygons, and rectangles as
// (x, y, width, height).
const std::vector<std::vector<Ponto>> POLIGONOS = {
    {{49000, 154000}, {70000, 175000}, {70000, 192500}, {49000, 192500}},
    {{84000, 175000}, {119000, 140000}, {119000, 189000}, {84000, 189000}},
    {{84000, 63000}, {105000, 84000}, {105000, 87500}, {84000, 87500}},
    {{119000, 84000}, {140000, 63000}, {140000, 87500}, {119000, 87500}},
    {{112000, 98000}, {119000, 105000}, {119000, 108500}, {105000, 108500}, {105000, 105000}},
    {{98000, 113000}, {112000, 126000}, {112000, 129500}, {91000, 129500}, {91000, 119000}},
    {{126000, 113000}, {140000, 126000}, {140000, 154000}, {119000, 154000}, {119000, 119000}},
    {{154000, 56000}, {266000, 168000}, {266000, 196000}, {154000, 196000}},
    {{98000, 0}, {133000, 35000}, {133000, 49000}, {70000, 49000}, {70000, 0}},
    {{70000, 0}, {70000, 91000}, {35000, 126000}, {35000, 0}},
};
const float RETANGULOS[][4] = {
    {70000, 175000, 14000, 14000}, {140000, 126000, 14000, 28000}, {126000, 42000, 14000, 7000},
    {28000, 0, 7000, 140000},      {35000, 136500, 4500, 3500},    {41000, 136500, 8000, 3500},
    {0, 0, 28000, 147000},         {0, 147000, 35000, 10500},
};

struct Objeto {
    const char* imagem;
    float x, y;   // world pixels of the body
    float ox, oy; // picture offset from the body, world pixels
    float angulo; // degrees
    int camada;
};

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
        v.push_back({"ponte.png", p.x + 130, p.y + 10, -60, -10, 0, 11000});
    }
    v.push_back({"ventilador.png", 800.7f, 1225, 0, 0, 0, 16000});
    v.push_back({"ventilador.png", 1460.7f, 630, 0, 0, 0, 16000});
    v.push_back({"ventilador 2.png", 630, 525, 0, 0, 0, 16000});
    v.push_back({"ventilador 2.png", 280, 1470, 0, 0, 0, 16000});
    return v;
}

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
    float r = std::hypot((float)fonte.largura(), (float)fonte.altura()) + 2;
    for (int y = (int)(ay - r); y <= (int)(ay + r); y++)
        for (int x = (int)(ax - r); x <= (int)(ax + r); x++) {
            if (x < 0 || y < 0 || x >= destino.largura() || y >= destino.altura()) continue;
            Ponto q = girar(x + 0.5f, y + 0.5f, ax, ay, angulo);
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
                    if (px < 0 || py < 0 || px >= fonte.largura() || py >= fonte.altura()) continue;
                    Cor c = fonte.pegar(px, py);
                    soma.r += c.r * c.a * w, soma.g += c.g * c.a * w, soma.b += c.b * c.a * w,
                        soma.a += c.a * w;
                }
            if (soma.a <= 0.001f) continue;
            destino.pintar(x, y, Cor{soma.r / soma.a, soma.g / soma.a, soma.b / soma.a, soma.a / peso});
        }
}

void contornoPoligono(Tela& t, const std::vector<Ponto>& p, Cor c) {
    for (size_t i = 0; i < p.size(); i++) {
        const Ponto& a = p[i];
        const Ponto& b = p[(i + 1) % p.size()];
        t.linha(a.x, a.y, b.x, b.y, 1.4f, c);
    }
}

std::vector<Ponto> retangulo(float x, float y, float w, float h) {
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

Tela nivel(const std::map<std::string, Tela>& figuras) {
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

    auto camadaDeBlocos = [&](int camada) {
        for (const Linha& l : MAPA) {
            if (l.camada != camada) continue;
            std::stringstream ss(l.colunas);
            std::string parte;
            while (std::getline(ss, parte, ',')) {
                std::stringstream ps(parte);
                std::string faixa, nome;
                ps >> faixa >> nome;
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
            if (o.imagem[0] == 'v') {
                // Fans: only their first frame.
                Tela q = f.recorte(0, 0, f.largura(), f.largura());
                colarGirado(t, q, o.x * ESCALA, o.y * ESCALA, -o.ox * ESCALA, -o.oy * ESCALA, o.angulo);
            } else {
                colarGirado(t, f, o.x * ESCALA, o.y * ESCALA, -o.ox * ESCALA, -o.oy * ESCALA, o.angulo);
            }
        }
    };
    camadaDeBlocos(5000);
    camadaDeObjetos(9000);
    camadaDeBlocos(10000);
    camadaDeObjetos(11000);
    camadaDeObjetos(13000);
    camadaDeObjetos(14000);
    // The character where the player starts, at full size.
    Tela rover = reduzir(figuras.at("personagem.png").recorte(0, 0, CELULA_L, CELULA_A), ESCALA);
    t.colar(rover, (int)((700 - CELULA_L / 2.0f) * ESCALA), (int)((1600 - CELULA_A / 2.0f) * ESCALA));
    camadaDeObjetos(16000);

    const float k = ESCALA / 100;
    for (auto p : POLIGONOS) {
        for (auto& q : p)
            q = Ponto{q.x * k, q.y * k};
        contornoPoligono(t, p, hex("#ffe14d", 0.8f));
    }
    for (auto& r : RETANGULOS)
        contornoPoligono(t, retangulo(r[0] * k, r[1] * k, r[2] * k, r[3] * k), hex("#ffe14d", 0.8f));
    // Fan areas: 140 x 90 world pixels, 50 (blowing right) or 20 (blowing left) pixels in from the fan.
    const float ventiladores[][3] = {{800.7f, 1225, -1}, {1460.7f, 630, -1}, {630, 525, 1}, {280, 1470, 1}};
    for (auto& v : ventiladores)
        contornoPoligono(
            t, retangulo((v[0] + v[2] * 15 + 35) * ESCALA, (v[1] - 20) * ESCALA, 140 * ESCALA, 90 * ESCALA),
            hex("#5fe0e6", 0.9f));
    for (auto& f : {Ponto{1540, 490}, Ponto{350, 1800}})
        contornoPoligono(t, retangulo(f.x * ESCALA, f.y * ESCALA, 140 * ESCALA, 7 * ESCALA),
                         hex("#ff5fd0", 0.9f));
    return t;
}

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
        {"ventilador 2.png", 0.06f},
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
        int w = std::max(m.largura(), (int)it.first.size() * 12 + 4), h = m.altura() + 44;
        if (x + w > largura - 20) {
            x = 20;
            y += alturaLinha + 16;
            alturaLinha = 0;
        }
        lugares.push_back({x, y});
        x += w + 24;
        alturaLinha = std::max(alturaLinha, h);
    }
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
    escreverPequeno(folha, "PUMPKIN.OTF: COMIC NEUE BOLD (SIL OFL 1.1)", 20, folha.altura() - 36, 2,
                    hex("#f0f0f0"));
    return folha;
}

} // namespace gerador
