/*
 * Reduces a difference to a direction of travel, 0 for none.
 */
#include "textbook_routines.hpp"

namespace textbook {

std::int16_t Sign(int value) {
    if (value < 0) {
        return -1;
    }
    if (value > 0) {
        return 1;
    }
    return 0;
}

}  // namespace textbook
