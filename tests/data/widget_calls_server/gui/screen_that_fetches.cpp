// A widget folder's file that talks to the server itself: the check of the folders must refuse it.
#include "api/api_service.h"
