/*
 * Checks what engine_logar writes to stderr. With flag 'S' it writes the formatted text, then ";
 * Valor: N" unless the value is -1. Any other flag, lowercase 's' included, writes nothing.
 */
#include "motor/engine.h"

#include <gtest/gtest.h>

namespace {

TEST(Log, WritesPrefixedLineWithValueUnlessMinusOne) {
    struct Caso {
        char log;
        long valor;
        const char* esperado;
    } casos[] = {
        {'S', 12, "TEMPO - Iniciando; Valor: 12\n"},
        {'S', -1, "TEMPO - Iniciando\n"},
        {'S', -2, "TEMPO - Iniciando; Valor: -2\n"},
        {'N', 12, ""},
        {'s', 12, ""},
    };
    for (const Caso& c : casos) {
        testing::internal::CaptureStderr();
        engine_logar(c.log, "TEMPO - %s", "Iniciando", c.valor);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.esperado);
    }
}

} // namespace
