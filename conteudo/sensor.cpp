// Ground sensors: the character recognises ground by touching a sensor whose "plataforma" array holds
// 'S' at its size. A sensor must never push anything, so it cancels every collision as it begins.
#include "conteudo/conteudo.h"
#include "conteudo/conteudo_interno.h"

void CONTEUDO_sensor_inicio(unsigned sensor) {
    CONTEUDO_tratarColisoes(sensor, sensor, CONTEUDO_SENSOR_COLISAO);
}

void CONTEUDO_sensor_colisao(unsigned) {
    if (fisica_iniciandoColisao() == 'S') fisica_colisao_mudarCancelada(fisica_colisaoDoEvento(), 'S');
}
