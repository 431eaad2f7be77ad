// A program that starts the modules itself, in order, as the program entry does, gets the game's content
// without naming it: the content library installs itself as the entities module's default registration.
#include "motor/entidades.h"
#include "motor/fisica.h"
#include "principal/principal.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(ConteudoPadrao, ModulesStartedInOrderBuildTheLevelWhenNoRegistrationIsNamed) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    const _principal_opcoes opcoes = {'N', 'N', 'S', 'N', 'N', 'N', nullptr, nullptr};
    entidades_mudarRegistro(nullptr);
    for (unsigned i = 0; i < PRINCIPAL_QUANTIDADE_MODULOS; i++)
        ASSERT_EQ(PRINCIPAL_MODULOS[i].iniciar(&opcoes, nullptr), nullptr) << PRINCIPAL_MODULOS[i].prefixo;
    // The level is entity 2, and it makes the rest of the level, the player among it.
    EXPECT_EQ(fisica_existeCorpo(2), 'S');
    EXPECT_EQ(fisica_existeCorpo(3), 'S');
    principal_finalizar(true);
}

} // namespace
