// Text helpers: lower-casing for the name indexes, concatenation for composed error texts, number
// formatting, and character-aware length, search and slicing. Stateless; results are new heap texts.
#include "motor/dados.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Bytes 0x80..0xBF continue the character started before them (UTF-8 style).
static bool DADOS_continuacao(char byte) {
    // Casting to unsigned char first keeps the 0x80..0xBF test correct where plain char is signed
    // and those bytes would read as negative.
    unsigned char b = static_cast<unsigned char>(byte);
    return b >= 0x80 && b <= 0xBF;
}

// Copies exactly `bytes` bytes and adds the terminator, so the source need not be terminated;
// dados_texto_caractereParaTexto relies on this to copy a lone char. Returns null when malloc
// fails.
static char* DADOS_copiar(const char* texto, size_t bytes) {
    char* copia = static_cast<char*>(malloc(bytes + 1));
    if (!copia) return nullptr;
    memcpy(copia, texto, bytes);
    copia[bytes] = '\0';
    return copia;
}

// Number of characters that start before byte offset fim.
static long DADOS_caracteresAte(const char* texto, size_t fim) {
    // Counts the bytes that start a character. For "aé" stored as 61 C3 A9, fim 3 gives 2 and fim
    // 1 gives 1.
    long caracteres = 0;
    for (size_t i = 0; i < fim; i++)
        if (!DADOS_continuacao(texto[i])) caracteres++;
    return caracteres;
}

// Byte offset where character number caractere starts; the byte length when the text is shorter.
static size_t DADOS_offsetDoCaractere(const char* texto, size_t bytes, long caractere) {
    // Each round passes one lead byte and then its continuation bytes. For "aéb" (61 C3 A9 62),
    // character 2 starts at offset 3; character 9 stops at the byte length, 4.
    size_t offset = 0;
    for (long c = 0; c < caractere && offset < bytes; c++) {
        offset++;
        while (offset < bytes && DADOS_continuacao(texto[offset]))
            offset++;
    }
    return offset;
}

char* dados_texto_paraMinusculo(const char* texto) {
    if (!texto) return nullptr;
    size_t bytes = strlen(texto);
    char* copia = DADOS_copiar(texto, bytes);
    if (!copia) return nullptr;
    // The unsigned char cast keeps bytes above 0x7F from reaching tolower as negative values.
    for (size_t i = 0; i < bytes; i++)
        copia[i] = static_cast<char>(tolower(static_cast<unsigned char>(copia[i])));
    return copia;
}

// a must be writable: a backspace at the start of b shortens a itself before the join. When
// exactly one argument is null, the result is a copy of the other.
char* dados_texto_concatenar(char* a, const char* b) {
    if (!a && !b) return nullptr;
    if (!a) return DADOS_copiar(b, strlen(b));
    if (!b) return DADOS_copiar(a, strlen(a));
    // The backspace removes one byte, not one character, and it is dropped from b even when a is
    // empty. For a "abc" and b "\bd", a becomes "ab" and the result is "abd".
    if (b[0] == '\b') {
        size_t bytesA = strlen(a);
        if (bytesA > 0) a[bytesA - 1] = '\0';
        b++;
    }
    size_t bytesA = strlen(a), bytesB = strlen(b);
    char* resultado = static_cast<char*>(malloc(bytesA + bytesB + 1));
    if (!resultado) return nullptr;
    memcpy(resultado, a, bytesA);
    memcpy(resultado + bytesA, b, bytesB + 1);
    return resultado;
}

// The format is built at run time, for example "%03ld" for width 3, so 7 gives "007" and -5 gives
// "-05". The first snprintf only measures the length needed for the allocation.
char* dados_texto_numeroParaTexto(long numero, long largura) {
    char formato[32];
    if (largura == 0)
        snprintf(formato, sizeof formato, "%%ld");
    else
        snprintf(formato, sizeof formato, "%%0%ldld", largura);
    int bytes = snprintf(nullptr, 0, formato, numero);
    if (bytes < 0) return nullptr;
    char* texto = static_cast<char*>(malloc(static_cast<size_t>(bytes) + 1));
    if (!texto) return nullptr;
    snprintf(texto, static_cast<size_t>(bytes) + 1, formato, numero);
    return texto;
}

char* dados_texto_caractereParaTexto(char caractere) {
    return DADOS_copiar(&caractere, 1);
}

long dados_texto_tamanho(const char* texto) {
    if (!texto) return 0;
    return DADOS_caracteresAte(texto, strlen(texto));
}

long dados_texto_posicao(const char* texto, const char* busca, long inicio, char direcao) {
    if (!texto || !busca || (direcao != 'F' && direcao != 'T')) return -1;
    size_t bytes = strlen(texto), bytesBusca = strlen(busca);
    // An empty search text returns 0 forward and the byte length of texto backward.
    if (bytesBusca == 0) return direcao == 'F' ? 0 : static_cast<long>(bytes);

    // A negative start counts back from the end of the text.
    long comeco;
    // A non-negative start is a character index turned into a byte offset. A negative start is
    // raised by the byte length until it is no longer negative: -2 on 5 bytes gives 3.
    if (inicio >= 0) {
        comeco = static_cast<long>(DADOS_offsetDoCaractere(texto, bytes, inicio));
    } else {
        comeco = inicio;
        if (bytes == 0) comeco = 0;
        while (comeco < 0)
            comeco += static_cast<long>(bytes);
    }
    // A backward search that starts at 0 or past the end starts from the end of the text instead,
    // so 'T' with inicio 0 searches the whole text.
    if (direcao == 'T' && (comeco == 0 || comeco >= static_cast<long>(bytes)))
        comeco = static_cast<long>(bytes);

    if (direcao == 'F') {
        // Matching is done on byte offsets, and only where busca still fits in the bytes left. A
        // hit is turned back into a character index.
        for (long o = comeco; static_cast<long>(bytes) - o >= static_cast<long>(bytesBusca); o++)
            if (memcmp(texto + o, busca, bytesBusca) == 0)
                return DADOS_caracteresAte(texto, static_cast<size_t>(o));
        return -1;
    }
    for (long o = comeco; o >= 0; o--)
        if (o + bytesBusca <= bytes && memcmp(texto + o, busca, bytesBusca) == 0)
            return DADOS_caracteresAte(texto, static_cast<size_t>(o));
    return -1;
}

char* dados_texto_parte(const char* texto, long inicio, long fim) {
    if (!texto || !texto[0] || inicio < 0) return nullptr;
    // One scan notes where characters inicio and fim start.
    long caractere = -1, offsetInicio = -1, offsetFim = -1;
    size_t bytes = 0;
    for (; texto[bytes]; bytes++) {
        if (DADOS_continuacao(texto[bytes])) continue;
        caractere++;
        if (caractere == inicio) offsetInicio = static_cast<long>(bytes);
        if (caractere == fim) offsetFim = static_cast<long>(bytes);
    }
    if (offsetInicio < 0) return nullptr;
    // When fim is past the last character or below inicio, the slice runs to the end. For "abcd",
    // (1, 3) gives "bc" and (1, 0) gives "bcd".
    if (offsetFim < 0 || fim < inicio) offsetFim = static_cast<long>(bytes);
    return DADOS_copiar(texto + offsetInicio, static_cast<size_t>(offsetFim - offsetInicio));
}
