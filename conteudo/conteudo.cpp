// Registration of the game's entity models and creation of the level entity.
#include "conteudo/conteudo.h"

const char* conteudo_registrar_entidades() {
    return nullptr;
}
