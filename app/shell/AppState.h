// AppState.h - the state the application shell shares with the conversion
// engine, which owns it: the converting flag, the progress display and the
// progress callback (ConvertProgress.h), and the contents of the open CHM
// with its extraction folder (ContentsModel.h, OpenChmContents).
#pragma once

#include "ContentsModel.h"
#include "ConvertProgress.h"
