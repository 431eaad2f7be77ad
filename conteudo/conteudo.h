// Game content: the entity models of Moss Rover 2 and level 0, written against the modules' public
// operations. The entities module calls conteudo_registrar_entidades once at start.
#pragma once

const char* conteudo_registrar_entidades();
