# The members of the game's resource archive, by their exact names.
set(RECURSOS_MEMBROS
    CSL.png CMM.png STR.png STM.png STL.png SMM.png SSL.png SSR.png SSL2.png SSR2.png
    SHBL.png SHBM.png SHBR.png SSBL.png SHTH.png SHTM.png SHTR.png SFMM.png SFSL.png
    fundo.png personagem.png trampolim.png "meia mola.png" mola.png ponte.png ventilador.png
    "ventilador 2.png" "caixa de texto.png" "botao pressionado.png" "botao solto.png" branco.png
    logo.png fim1.png fim2.png "kawaii donut.png"
    relogio.png
    Pumpkin.otf
    japanese_jingle.ogg "Ufo Speeding.ogg" shoulder_angelv2_novocals.ogg
    pulo.ogg aterrissagem.ogg trampolim.ogg "ponte abrindo.ogg" "ponte fechando.ogg" vento.ogg
    encolher.ogg crescer.ogg)
