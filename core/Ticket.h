// Ticket composition: which questions ticket N takes from every theme.
#pragma once

#include "core/Bank.h"

#include <string>

// The questions of ticket n; starts must hold one character per theme.
QuestionList ComposeTicket(const ThemeList& themes, const std::string& questionsPerTicket,
                           const std::string& starts, int n);
