#pragma once

// Everything of the Data framework in one include.
#include "data/Cleanup.h"
#include "data/Database.h"
#include "data/Records.h"
#include "data/Repository.h"
#include "data/Schema.h"
