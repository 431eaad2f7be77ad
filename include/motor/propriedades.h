// A model's properties declared once, as a table: each row names the property and says what it reads and
// writes, and the getters, setters, their error texts and the registration all follow from that row.
//
// A kind of record is declared once by its record type, the lookup from a handle to a record (null for a
// handle that names none) and the one text every setter gives such a handle:
//
//     static constexpr char LISTA_INVALIDA[] = "Lista invalida";
//     using AUDIO_Listas = engine_propriedades<sf::Lista, AUDIO_pegarLista, LISTA_INVALIDA>;
//
// and its table lists, per property, an accessor for reading and one for writing (one for both when
// they are the same field):
//
//     using L = sf::Lista;
//     const _engine_registroPropriedade tabela[] = {
//         AUDIO_Listas::propriedade<&L::x>(AUDIO_LISTA_X, "x", 'N'),
//         AUDIO_Listas::propriedade<&L::volume, AUDIO_lista_mudarVolume>(AUDIO_LISTA_VOLUME, "volume"),
//     };
//     engine_registrarTabela(ENGINE_MODULO_AUDIO, AUDIO_MODELO_LISTA, tabela);
//
// An accessor is one of:
//   - a field of the record (&Registro::campo): a plain load or store, the common case;
//   - a function of the record, long (Registro*) or const char* (Registro*, long), optionally taking the
//     handle after the record, for a property with behaviour of its own: the table finds the record and
//     answers a handle that names none (0 read, the kind's text refused);
//   - an ordinary _engine_getter or _engine_setter, used as it is, for the few that must look at the value
//     before the handle or have no record at all.
// A getter of a handle that names nothing reads 0.
#pragma once

#include "motor/engine.h"

#include <type_traits>

template <typename Registro, Registro* (*Pegar)(unsigned), const char* Invalido>
struct engine_propriedades {
    static constexpr const char* invalido = Invalido;

    // The getter an accessor gives, with the handle checked here.
    template <auto Acessor>
    static long pegar(unsigned posicao) {
        Registro* r = Pegar(posicao);
        if (!r) return 0;
        using Tipo = decltype(Acessor);
        if constexpr (std::is_member_object_pointer_v<Tipo>) {
            auto valor = r->*Acessor;
            // A text field carries its pointer in the value, as properties of texts do everywhere.
            if constexpr (std::is_pointer_v<decltype(valor)>)
                return reinterpret_cast<long>(valor);
            else
                return static_cast<long>(valor);
        } else if constexpr (std::is_invocable_v<Tipo, Registro*, unsigned>) {
            return Acessor(r, posicao);
        } else {
            return Acessor(r);
        }
    }

    // The setter an accessor gives, with the handle checked here.
    template <auto Acessor>
    static const char* mudar(unsigned posicao, long valor) {
        Registro* r = Pegar(posicao);
        if (!r) return Invalido;
        using Tipo = decltype(Acessor);
        if constexpr (std::is_member_object_pointer_v<Tipo>) {
            using Campo = std::remove_reference_t<decltype(r->*Acessor)>;
            r->*Acessor = static_cast<Campo>(valor);
            return nullptr;
        } else if constexpr (std::is_invocable_v<Tipo, Registro*, unsigned, long>) {
            return Acessor(r, posicao, valor);
        } else {
            return Acessor(r, valor);
        }
    }

    // One row of the table; ansioso as engine_registrarPropriedade takes it.
    template <auto Pegador, auto Mudador = Pegador>
    static constexpr _engine_registroPropriedade propriedade(unsigned numero, const char* nome,
                                                             char ansioso = 'S') {
        return {numero, getter<Pegador>(), setter<Mudador>(), ansioso, nome};
    }

  private:
    template <auto Acessor>
    static constexpr _engine_getter getter() {
        if constexpr (std::is_convertible_v<decltype(Acessor), _engine_getter>)
            return Acessor;
        else
            return &pegar<Acessor>;
    }

    template <auto Acessor>
    static constexpr _engine_setter setter() {
        if constexpr (std::is_convertible_v<decltype(Acessor), _engine_setter>)
            return Acessor;
        else
            return &mudar<Acessor>;
    }
};

// Registers a whole table; null, or the first registration's error text.
template <unsigned N>
const char* engine_registrarTabela(unsigned modulo, unsigned modelo,
                                   const _engine_registroPropriedade (&tabela)[N]) {
    return engine_registrarPropriedades(modulo, modelo, tabela, N);
}

// The configurations of one model, with module and model fixed: each module's configuration functions
// forward here instead of repeating the engine's arguments.
template <unsigned Modulo, unsigned Modelo>
struct engine_configuracoes {
    static unsigned criar() { return engine_criarConfig(Modulo, Modelo); }
    static unsigned criarPonto(unsigned config, unsigned destino, long acao) {
        return engine_config_criarPonto(Modulo, Modelo, config, destino, acao);
    }
    static const char* passarTempo(unsigned config, long tempo) {
        return engine_config_passarTempo(Modulo, Modelo, config, tempo);
    }
    static const char* continua(unsigned config, unsigned propriedade, long valor) {
        return engine_config_mudarPropriedadeContinua(Modulo, Modelo, config, propriedade, valor);
    }
    static const char* discreta(unsigned config, unsigned propriedade, long valor) {
        return engine_config_mudarPropriedadeDiscreta(Modulo, Modelo, config, propriedade, valor);
    }
    static unsigned aplicar(unsigned config, unsigned posicao, unsigned long inicio) {
        return engine_config_aplicar(Modulo, Modelo, config, posicao, inicio);
    }
    static unsigned pegarPosicao(unsigned aplicada) {
        return engine_configAplicada_pegarPosicao(Modulo, Modelo, aplicada);
    }
    static const char* cancelar(unsigned aplicada) {
        return engine_config_cancelar(Modulo, Modelo, aplicada);
    }
    static unsigned cancelarPosicao(unsigned posicao) {
        return engine_config_cancelarPosicao(Modulo, Modelo, posicao);
    }
    static const char* configurar(unsigned long agora, int passo) {
        return engine_config_configurar(Modulo, Modelo, agora, passo);
    }
};
