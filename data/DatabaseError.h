#pragma once

#include "platform/Exception.h"

// A failure of the data layer: the database's own text, with the file it concerns where known.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// A new record the dataset could not set up (no key could be generated).
class EBlankDataInvalid : public Exception {
public:
    using Exception::Exception;
};
