#pragma once

#include "quiz/shown_value.h"
