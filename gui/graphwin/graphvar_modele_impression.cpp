// The print of a fit: the main graph, the model text and the results of the pages.
#include "graphwin/graphvar.h"

void TFgrapheVariab::ImprModeleBtnClick() {}
