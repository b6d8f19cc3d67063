// Placeholder until this folder's code lands.
