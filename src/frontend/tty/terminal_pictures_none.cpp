// A build without chafa: no pictures, the graphics screen shows its
// characters only.
#include "frontend/tty/chafa_picture.h"

namespace frontend::tty {

const PictureDrawer* chafaPictures() { return nullptr; }

}  // namespace frontend::tty
