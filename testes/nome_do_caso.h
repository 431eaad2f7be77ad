// Names for the cases of a parameterised test, from the case's own description (its `nome` field):
// "small lands: neither pressed" -> "SmallLandsNeitherPressed", letters and digits, words capitalised.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

template <typename C>
std::string nomeDoCaso(const ::testing::TestParamInfo<C>& info) {
    std::string nome;
    bool maiuscula = true;
    for (const char* p = info.param.nome; *p; p++) {
        if (isalnum(static_cast<unsigned char>(*p))) {
            nome += maiuscula ? static_cast<char>(toupper(static_cast<unsigned char>(*p))) : *p;
            maiuscula = false;
        } else if (*p != '\'') {
            maiuscula = true;
        }
    }
    return nome;
}
