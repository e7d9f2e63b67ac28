import { registerComponent } from '../../renderer/registry';
import { ConfirmationCard } from './ConfirmationCard';

// The assistant uses either name for the same card.
registerComponent('confirmation', ConfirmationCard);
registerComponent('confirmation_card', ConfirmationCard);
