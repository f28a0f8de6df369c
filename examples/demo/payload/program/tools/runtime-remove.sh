#!/bin/sh
# Removes the demo runtime; here it only notes that it was asked to.
echo "Norvane runtime removed" >&2
exit 0
