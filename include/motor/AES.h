// The Advanced Encryption Standard (FIPS-197) behind a small block-cipher interface. Blocks are four
// 32-bit words, word i being state column i with its most significant byte in row 0.
#pragma once

class BlockCipher {
  public:
    virtual unsigned int blockBits() = 0;
    virtual unsigned int blockSize() = 0;
    virtual unsigned int keyBits() = 0;
    virtual unsigned int keySize() = 0;
    // 16 bytes to four big-endian words, and back.
    virtual void byte2int(const unsigned char* in, unsigned int* out) = 0;
    virtual void int2byte(const unsigned int* in, unsigned char* out) = 0;
    virtual void makeKey(const unsigned char* cipherKey, unsigned int keyBits, unsigned int dir) = 0;
    virtual void encrypt(const unsigned int* pt, unsigned int* ct) = 0;
    virtual void decrypt(const unsigned int* ct, unsigned int* pt) = 0;
};

class AES : public BlockCipher {
  public:
    enum { DIR_NONE = 0, DIR_ENCRYPT = 1, DIR_DECRYPT = 2, DIR_BOTH = 3 };

    AES();
    unsigned int blockBits() override { return 128; }
    unsigned int blockSize() override { return 16; }
    unsigned int keyBits() override { return 32 * (Nr - 6); }
    unsigned int keySize() override { return 4 * (Nr - 6); }
    void byte2int(const unsigned char* in, unsigned int* out) override;
    void int2byte(const unsigned int* in, unsigned char* out) override;
    // keyBits in bits (128, 192, 256) or bytes (16, 24, 32); anything else throws std::invalid_argument
    // "Invalid AES key size". dir above DIR_BOTH throws std::invalid_argument with the failed condition.
    void makeKey(const unsigned char* cipherKey, unsigned int keyBits, unsigned int dir) override;
    // pt and ct may be the same array.
    void encrypt(const unsigned int* pt, unsigned int* ct) override;
    void decrypt(const unsigned int* ct, unsigned int* pt) override;
    // Encryption schedule of a 128-, 192- or 256-bit key; Nr = 0 for any other size.
    void ExpandKey(const unsigned char* cipherKey, unsigned int keyBits);
    // Decryption schedule of the equivalent inverse cipher; throws std::logic_error unless a key is expanded.
    void InvertKey();
    // Wipes the schedules.
    virtual ~AES();

    unsigned int Nr;                  // rounds: 10, 12 or 14; 0 without a valid key
    unsigned int encryptSchedule[60]; // 4 * (Nr + 1) round-key words
    unsigned int decryptSchedule[60];
};
