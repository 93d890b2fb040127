// Every wire record of the union `Message` and the records nested in them.
#pragma once

#include "messages/ConnectionMessages.h"
#include "messages/MatchMessages.h"
#include "messages/Message.h"
#include "messages/MenuMessages.h"
