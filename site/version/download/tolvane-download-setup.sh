#!/bin/sh
# The sample download that the updater fetches from the local site and starts when complete.
echo "Tolvane Download 1.1 sample setup: nothing to install."
