#pragma once
// The scene "vantor-check": the Vantor-5 window of the file given with one conflict
// added (the second direction switched on in the first phase of the first object),
// checked, and the first finding's place shown.

#include <QString>

namespace vantor {
class TfmConfVantor;
}

bool IsVantorCheckScene(const QString &scene);
void SetUpVantorCheckScene(vantor::TfmConfVantor &window);
