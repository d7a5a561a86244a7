// A version stamp the host handed out (ProMdlVerstampGet), owned: it goes
// back through the toolkit (ProVerstampFree) when it is replaced, dropped or
// destroyed. A null handle holds nothing.
#pragma once

#include "host/held.h"
#include "host/pro_toolkit.h"

typedef Held<ProVerstamp, ProVerstampFree> VerstampHandle;
