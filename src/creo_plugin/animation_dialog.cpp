#include "animation_dialog.h"

// The dialog is not built yet: the request goes on with the animation table
// as it stands.
bool promptForMechanismAnimation(CreoPlugin&)
{
    return true;
}
