/*
 * Declares Ui, whose definition adds 2 to what Lower returns.
 */
#pragma once

int Ui();
