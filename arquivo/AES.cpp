// AES with 32-bit lookup tables: one table lookup per byte per round. The tables are derived at
// compile time from the S-box, itself computed from its definition (inverse in GF(2^8), then the
// affine map), so no hand-typed constant can be wrong.
#include "motor/AES.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

// Multiplies by x in GF(2^8): shift left and, when the top bit falls out, reduce with 0x1b, the
// low byte of the AES polynomial. For example, 0x80 becomes 0x00 ^ 0x1b = 0x1b, while 0x57 simply
// becomes 0xae.
constexpr uint8_t AES_vezes2(uint8_t a) {
    return uint8_t((a << 1) ^ ((a & 0x80) ? 0x1b : 0));
}

// Shift-and-add multiplication: for each set bit of b it XORs in the current a, then doubles a.
// For example, 0x57 times 0x13 gives 0xfe.
constexpr uint8_t AES_multiplicar(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = AES_vezes2(a);
        b >>= 1;
    }
    return r;
}

// Rotates right. bits must be 1..31 because 0 would shift a 32-bit value by 32; the callers pass
// only 8, 16 or 24.
constexpr uint32_t AES_rodar(uint32_t w, int bits) {
    return (w >> bits) | (w << (32 - bits));
}

// Te0 holds each S-box output times the column (2,1,1,3), top byte first, and Te1..Te3 are its
// byte rotations, so one round column is four lookups XORed. Td0..Td3 do the same with the inverse
// S-box and (14,9,13,11). Te4 and Td4 repeat the bare byte in all four lanes for the last round.
struct AES_tabelas {
    uint8_t sbox[256], inversa[256];
    uint32_t Te0[256], Te1[256], Te2[256], Te3[256], Te4[256];
    uint32_t Td0[256], Td1[256], Td2[256], Td3[256], Td4[256];

    constexpr AES_tabelas()
        : sbox(), inversa(), Te0(), Te1(), Te2(), Te3(), Te4(), Td0(), Td1(), Td2(), Td3(), Td4() {
        // Powers of the generator 3 walk the whole multiplicative group: the inverse of 3^i is 3^(255-i).
        uint8_t potencia[255] = {}, logaritmo[256] = {};
        // Since 3 generates the group, 255 steps visit every nonzero byte once; logaritmo[0] is
        // never set, so x = 0 is handled on its own.
        uint8_t p = 1;
        for (int i = 0; i < 255; i++) {
            potencia[i] = p;
            logaritmo[p] = uint8_t(i);
            p = AES_multiplicar(p, 3);
        }
        for (int x = 0; x < 256; x++) {
            // The modulo maps log 0 (x = 1) to index 0, so the inverse of 1 is 1; zero has no
            // inverse and is sent to 0 by definition.
            uint8_t inv = x ? potencia[(255 - logaritmo[x]) % 255] : 0;
            uint8_t s = inv;
            // Affine map: inv XOR its left rotations by 1 to 4, then XOR 0x63. For x = 0 this
            // gives 0x63, so inversa[0x63] = 0.
            for (int i = 1; i <= 4; i++)
                s ^= uint8_t((inv << i) | (inv >> (8 - i)));
            s ^= 0x63;
            sbox[x] = s;
            inversa[s] = uint8_t(x);
        }
        for (int x = 0; x < 256; x++) {
            uint32_t s = sbox[x];
            uint32_t e = uint32_t(AES_multiplicar(uint8_t(s), 2)) << 24 | s << 16 | s << 8 |
                         AES_multiplicar(uint8_t(s), 3);
            Te0[x] = e;
            Te1[x] = AES_rodar(e, 8);
            Te2[x] = AES_rodar(e, 16);
            Te3[x] = AES_rodar(e, 24);
            // Multiplying by 0x01010101 copies the byte into all four lanes; the last round masks
            // out the one lane it needs.
            Te4[x] = s * 0x01010101u;
            uint8_t i = inversa[x];
            uint32_t d = uint32_t(AES_multiplicar(i, 14)) << 24 | uint32_t(AES_multiplicar(i, 9)) << 16 |
                         uint32_t(AES_multiplicar(i, 13)) << 8 | AES_multiplicar(i, 11);
            Td0[x] = d;
            Td1[x] = AES_rodar(d, 8);
            Td2[x] = AES_rodar(d, 16);
            Td3[x] = AES_rodar(d, 24);
            Td4[x] = i * 0x01010101u;
        }
    }
};

// A single constexpr instance, so every table is built during compilation.
constexpr AES_tabelas T;

uint32_t AES_subPalavra(uint32_t w) {
    return uint32_t(T.sbox[w >> 24]) << 24 | uint32_t(T.sbox[(w >> 16) & 0xff]) << 16 |
           uint32_t(T.sbox[(w >> 8) & 0xff]) << 8 | T.sbox[w & 0xff];
}

} // namespace

// Nr stays 0 until makeKey expands a key.
AES::AES() : Nr(0), encryptSchedule(), decryptSchedule() {}

AES::~AES() {
    // Volatile stores so the wipe is not dropped as a dead store.
    volatile unsigned int* e = encryptSchedule;
    volatile unsigned int* d = decryptSchedule;
    // 60 words is the largest schedule, 4 × (14 + 1) for a 256-bit key.
    for (int i = 0; i < 60; i++)
        e[i] = d[i] = 0;
    *static_cast<volatile unsigned int*>(&Nr) = 0;
}

// Big-endian packing: the first byte of each group of four lands in bits 31..24, which is the
// order the round code indexes.
void AES::byte2int(const unsigned char* in, unsigned int* out) {
    for (int i = 0; i < 4; i++)
        out[i] = uint32_t(in[4 * i]) << 24 | uint32_t(in[4 * i + 1]) << 16 | uint32_t(in[4 * i + 2]) << 8 |
                 in[4 * i + 3];
}

void AES::int2byte(const unsigned int* in, unsigned char* out) {
    for (int i = 0; i < 4; i++) {
        out[4 * i] = uint8_t(in[i] >> 24);
        out[4 * i + 1] = uint8_t(in[i] >> 16);
        out[4 * i + 2] = uint8_t(in[i] >> 8);
        out[4 * i + 3] = uint8_t(in[i]);
    }
}

void AES::makeKey(const unsigned char* cipherKey, unsigned int keyBits, unsigned int dir) {
    // Accepts a size in bytes or in bits, so 16 and 128 both select AES-128.
    if (keyBits == 16 || keyBits == 24 || keyBits == 32) keyBits *= 8;
    if (keyBits != 128 && keyBits != 192 && keyBits != 256)
        throw std::invalid_argument("Invalid AES key size");
    if (dir > DIR_BOTH) throw std::invalid_argument("dir >= DIR_NONE && dir <= DIR_BOTH");
    if (dir == DIR_NONE) return;
    ExpandKey(cipherKey, keyBits);
    // InvertKey reads the encryption schedule, so it runs after ExpandKey has filled it.
    if (dir & DIR_DECRYPT) InvertKey();
}

void AES::ExpandKey(const unsigned char* cipherKey, unsigned int keyBits) {
    unsigned nk = keyBits / 32;
    if (keyBits != 128 && keyBits != 192 && keyBits != 256) {
        Nr = 0;
        return;
    }
    // Nr = nk + 6 gives 10, 12 or 14 rounds, and the loop fills 4(Nr+1) words: 44, 52 or 60.
    Nr = nk + 6;
    uint32_t* w = encryptSchedule;
    for (unsigned i = 0; i < nk; i++)
        w[i] = uint32_t(cipherKey[4 * i]) << 24 | uint32_t(cipherKey[4 * i + 1]) << 16 |
               uint32_t(cipherKey[4 * i + 2]) << 8 | cipherKey[4 * i + 3];
    uint8_t rcon = 1;
    for (unsigned i = nk; i < 4 * (Nr + 1); i++) {
        uint32_t t = w[i - 1];
        if (i % nk == 0) {
            // Every nk-th word is rotated left by 8, substituted, and XORed with rcon in its top
            // byte. rcon runs 1, 2, 4, …, 0x80, 0x1b, 0x36.
            t = AES_subPalavra(AES_rodar(t, 24)) ^ (uint32_t(rcon) << 24);
            rcon = AES_vezes2(rcon);
        } else if (nk > 6 && i % nk == 4) {
            t = AES_subPalavra(t);
        }
        w[i] = w[i - nk] ^ t;
    }
}

void AES::InvertKey() {
    // Throws when no key has been expanded (Nr 0).
    if (Nr != 10 && Nr != 12 && Nr != 14) throw std::logic_error("Nr == 10 || Nr == 12 || Nr == 14");
    for (unsigned r = 0; r <= Nr; r++)
        for (int c = 0; c < 4; c++) {
            // Equivalent inverse cipher: the round keys are taken in reverse order.
            uint32_t w = encryptSchedule[4 * (Nr - r) + c];
            // The first and last round keys are used unmixed.
            if (r != 0 && r != Nr)
                w = T.Td0[T.sbox[w >> 24]] ^ T.Td1[T.sbox[(w >> 16) & 0xff]] ^
                    T.Td2[T.sbox[(w >> 8) & 0xff]] ^ T.Td3[T.sbox[w & 0xff]];
            decryptSchedule[4 * r + c] = w;
        }
}

void AES::encrypt(const unsigned int* pt, unsigned int* ct) {
    const uint32_t* rk = encryptSchedule;
    uint32_t s0 = pt[0] ^ rk[0], s1 = pt[1] ^ rk[1], s2 = pt[2] ^ rk[2], s3 = pt[3] ^ rk[3];
    uint32_t t0, t1, t2, t3;
    // Runs Nr−1 table rounds, with r going 1..Nr−1; rk then points at round Nr−1's key.
    for (unsigned r = 1;; r++) {
        rk += 4;
        // ShiftRows lives in the indexing: row i of output column c comes from input column (c+i)
        // mod 4.
        t0 = T.Te0[s0 >> 24] ^ T.Te1[(s1 >> 16) & 0xff] ^ T.Te2[(s2 >> 8) & 0xff] ^ T.Te3[s3 & 0xff] ^ rk[0];
        t1 = T.Te0[s1 >> 24] ^ T.Te1[(s2 >> 16) & 0xff] ^ T.Te2[(s3 >> 8) & 0xff] ^ T.Te3[s0 & 0xff] ^ rk[1];
        t2 = T.Te0[s2 >> 24] ^ T.Te1[(s3 >> 16) & 0xff] ^ T.Te2[(s0 >> 8) & 0xff] ^ T.Te3[s1 & 0xff] ^ rk[2];
        t3 = T.Te0[s3 >> 24] ^ T.Te1[(s0 >> 16) & 0xff] ^ T.Te2[(s1 >> 8) & 0xff] ^ T.Te3[s2 & 0xff] ^ rk[3];
        if (r + 1 == Nr) break;
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    rk += 4;
    // Final round without MixColumns: each mask keeps one S-box byte in its row's lane.
    ct[0] = (T.Te4[t0 >> 24] & 0xff000000) ^ (T.Te4[(t1 >> 16) & 0xff] & 0x00ff0000) ^
            (T.Te4[(t2 >> 8) & 0xff] & 0x0000ff00) ^ (T.Te4[t3 & 0xff] & 0xff) ^ rk[0];
    ct[1] = (T.Te4[t1 >> 24] & 0xff000000) ^ (T.Te4[(t2 >> 16) & 0xff] & 0x00ff0000) ^
            (T.Te4[(t3 >> 8) & 0xff] & 0x0000ff00) ^ (T.Te4[t0 & 0xff] & 0xff) ^ rk[1];
    ct[2] = (T.Te4[t2 >> 24] & 0xff000000) ^ (T.Te4[(t3 >> 16) & 0xff] & 0x00ff0000) ^
            (T.Te4[(t0 >> 8) & 0xff] & 0x0000ff00) ^ (T.Te4[t1 & 0xff] & 0xff) ^ rk[2];
    ct[3] = (T.Te4[t3 >> 24] & 0xff000000) ^ (T.Te4[(t0 >> 16) & 0xff] & 0x00ff0000) ^
            (T.Te4[(t1 >> 8) & 0xff] & 0x0000ff00) ^ (T.Te4[t2 & 0xff] & 0xff) ^ rk[3];
}

void AES::decrypt(const unsigned int* ct, unsigned int* pt) {
    const uint32_t* rk = decryptSchedule;
    uint32_t s0 = ct[0] ^ rk[0], s1 = ct[1] ^ rk[1], s2 = ct[2] ^ rk[2], s3 = ct[3] ^ rk[3];
    uint32_t t0, t1, t2, t3;
    for (unsigned r = 1;; r++) {
        rk += 4;
        // The inverse shift takes row i from column (c−i) mod 4, hence s3, s2, s1 after s0.
        t0 = T.Td0[s0 >> 24] ^ T.Td1[(s3 >> 16) & 0xff] ^ T.Td2[(s2 >> 8) & 0xff] ^ T.Td3[s1 & 0xff] ^ rk[0];
        t1 = T.Td0[s1 >> 24] ^ T.Td1[(s0 >> 16) & 0xff] ^ T.Td2[(s3 >> 8) & 0xff] ^ T.Td3[s2 & 0xff] ^ rk[1];
        t2 = T.Td0[s2 >> 24] ^ T.Td1[(s1 >> 16) & 0xff] ^ T.Td2[(s0 >> 8) & 0xff] ^ T.Td3[s3 & 0xff] ^ rk[2];
        t3 = T.Td0[s3 >> 24] ^ T.Td1[(s2 >> 16) & 0xff] ^ T.Td2[(s1 >> 8) & 0xff] ^ T.Td3[s0 & 0xff] ^ rk[3];
        if (r + 1 == Nr) break;
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    rk += 4;
    // Td4 supplies inverse S-box bytes, masked lane by lane, before the final round key from the
    // decryption schedule is XORed in.
    pt[0] = (T.Td4[t0 >> 24] & 0xff000000) ^ (T.Td4[(t3 >> 16) & 0xff] & 0x00ff0000) ^
            (T.Td4[(t2 >> 8) & 0xff] & 0x0000ff00) ^ (T.Td4[t1 & 0xff] & 0xff) ^ rk[0];
    pt[1] = (T.Td4[t1 >> 24] & 0xff000000) ^ (T.Td4[(t0 >> 16) & 0xff] & 0x00ff0000) ^
            (T.Td4[(t3 >> 8) & 0xff] & 0x0000ff00) ^ (T.Td4[t2 & 0xff] & 0xff) ^ rk[1];
    pt[2] = (T.Td4[t2 >> 24] & 0xff000000) ^ (T.Td4[(t1 >> 16) & 0xff] & 0x00ff0000) ^
            (T.Td4[(t0 >> 8) & 0xff] & 0x0000ff00) ^ (T.Td4[t3 & 0xff] & 0xff) ^ rk[2];
    pt[3] = (T.Td4[t3 >> 24] & 0xff000000) ^ (T.Td4[(t2 >> 16) & 0xff] & 0x00ff0000) ^
            (T.Td4[(t1 >> 8) & 0xff] & 0x0000ff00) ^ (T.Td4[t0 & 0xff] & 0xff) ^ rk[3];
}
